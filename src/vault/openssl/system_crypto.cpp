// The system's cryptography on OpenSSL 3: PKCS5_PBKDF2_HMAC, the EVP
// interface to AES-256-GCM, and RAND_bytes.

#include "vault/system_crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace molvane::system_crypto {
namespace {

// OpenSSL counts lengths in int: longer data goes through in pieces.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

[[nodiscard]] bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// A GCM context keyed for one message, with its additional data already fed.
[[nodiscard]] CipherContext StartGcm(const AesKey& key, const GcmNonce& nonce,
                                     std::span<const std::uint8_t> aad, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || !FitsInt(aad.size())) return nullptr;
  const int enc = encrypt ? 1 : 0;
  int written = 0;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, enc) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()),
                          nullptr) != 1 ||
      EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), enc) != 1 ||
      EVP_CipherUpdate(context.get(), nullptr, &written, aad.data(), static_cast<int>(aad.size())) !=
          1) {
    return nullptr;
  }
  return context;
}

// Runs `in` through the context into `out`, which has the same size (GCM is
// a stream mode: every update gives back as many bytes as it takes).
[[nodiscard]] bool Transform(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> in,
                             std::span<std::uint8_t> out) {
  for (std::size_t done = 0; done < in.size();) {
    const std::size_t piece = std::min(kMaxPiece, in.size() - done);
    int written = 0;
    if (EVP_CipherUpdate(context, out.data() + done, &written, in.data() + done,
                         static_cast<int>(piece)) != 1 ||
        static_cast<std::size_t>(written) != piece) {
      return false;
    }
    done += piece;
  }
  return true;
}

}  // namespace

bool DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key) {
  if (iterations == 0 || iterations > static_cast<std::uint32_t>(INT_MAX) ||
      !FitsInt(password.size()) || !FitsInt(salt.size()) || key.empty() || !FitsInt(key.size())) {
    return false;
  }
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), static_cast<int>(iterations),
                           EVP_sha256(), static_cast<int>(key.size()), key.data()) == 1;
}

bool AesGcmEncrypt(const AesKey& key, const GcmNonce& nonce, std::span<const std::uint8_t> aad,
                   std::span<const std::uint8_t> plain, std::span<std::uint8_t> cipher,
                   GcmTag& tag) {
  if (cipher.size() != plain.size()) return false;
  const CipherContext context = StartGcm(key, nonce, aad, true);
  int written = 0;
  return context && Transform(context.get(), plain, cipher) &&
         EVP_EncryptFinal_ex(context.get(), nullptr, &written) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()),
                             tag.data()) == 1;
}

bool AesGcmDecrypt(const AesKey& key, const GcmNonce& nonce, std::span<const std::uint8_t> aad,
                   std::span<const std::uint8_t> cipher, const GcmTag& tag,
                   std::span<std::uint8_t> plain) {
  if (plain.size() != cipher.size()) return false;
  GcmTag expected = tag;  // the control call takes a writable pointer
  const CipherContext context = StartGcm(key, nonce, aad, false);
  int written = 0;
  const bool authentic =
      context && Transform(context.get(), cipher, plain) &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(expected.size()),
                          expected.data()) == 1 &&
      EVP_DecryptFinal_ex(context.get(), nullptr, &written) == 1;
  if (!authentic) std::ranges::fill(plain, std::uint8_t{0});
  return authentic;
}

bool FillRandom(std::span<std::uint8_t> out) {
  for (std::size_t done = 0; done < out.size();) {
    const std::size_t piece = std::min(kMaxPiece, out.size() - done);
    if (RAND_bytes(out.data() + done, static_cast<int>(piece)) != 1) return false;
    done += piece;
  }
  return true;
}

}  // namespace molvane::system_crypto
