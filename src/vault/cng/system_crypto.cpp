// The system's cryptography on Windows CNG: BCryptDeriveKeyPBKDF2 over an
// HMAC-SHA256 provider, AES in the GCM chaining mode, and the system's
// preferred random generator.

#include "vault/system_crypto.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <limits>

namespace molvane::system_crypto {
namespace {

// CNG counts lengths in ULONG.
[[nodiscard]] bool FitsUlong(std::size_t size) {
  return size <= std::numeric_limits<ULONG>::max();
}

[[nodiscard]] PUCHAR In(const std::uint8_t* data) { return const_cast<PUCHAR>(data); }

class Provider {
 public:
  Provider(LPCWSTR algorithm, ULONG flags) {
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, flags))) {
      handle_ = nullptr;
    }
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  ~Provider() {
    if (handle_ != nullptr) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  [[nodiscard]] BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// An AES-256 key in the GCM chaining mode; CNG keeps (and on destruction
// wipes) the key schedule in an object of its own.
class GcmKey {
 public:
  explicit GcmKey(const AesKey& key) : provider_(BCRYPT_AES_ALGORITHM, 0) {
    static const wchar_t kGcm[] = BCRYPT_CHAIN_MODE_GCM;
    if (provider_.get() == nullptr ||
        !BCRYPT_SUCCESS(BCryptSetProperty(provider_.get(), BCRYPT_CHAINING_MODE,
                                          reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(kGcm)),
                                          sizeof kGcm, 0)) ||
        !BCRYPT_SUCCESS(BCryptGenerateSymmetricKey(provider_.get(), &handle_, nullptr, 0,
                                                   In(key.data()),
                                                   static_cast<ULONG>(key.size()), 0))) {
      handle_ = nullptr;
    }
  }
  GcmKey(const GcmKey&) = delete;
  GcmKey& operator=(const GcmKey&) = delete;
  ~GcmKey() {
    if (handle_ != nullptr) BCryptDestroyKey(handle_);
  }
  [[nodiscard]] BCRYPT_KEY_HANDLE get() const { return handle_; }

 private:
  Provider provider_;
  BCRYPT_KEY_HANDLE handle_ = nullptr;
};

[[nodiscard]] BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(const GcmNonce& nonce,
                                                             std::span<const std::uint8_t> aad,
                                                             GcmTag& tag) {
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
  BCRYPT_INIT_AUTH_MODE_INFO(info);
  info.pbNonce = In(nonce.data());
  info.cbNonce = static_cast<ULONG>(nonce.size());
  info.pbAuthData = aad.empty() ? nullptr : In(aad.data());
  info.cbAuthData = static_cast<ULONG>(aad.size());
  info.pbTag = tag.data();
  info.cbTag = static_cast<ULONG>(tag.size());
  return info;
}

}  // namespace

bool DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key) {
  if (iterations == 0 || !FitsUlong(password.size()) || !FitsUlong(salt.size()) || key.empty() ||
      !FitsUlong(key.size())) {
    return false;
  }
  const Provider hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  if (hmac.get() == nullptr) return false;
  // HMAC pads a short key with zeros to the hash's block, so the empty
  // password is the one-byte key 0, which CNG takes where it may refuse a
  // key of no bytes.
  static const std::uint8_t kZero = 0;
  const auto* password_bytes =
      password.empty() ? &kZero : reinterpret_cast<const std::uint8_t*>(password.data());
  const ULONG password_size = password.empty() ? 1 : static_cast<ULONG>(password.size());
  return BCRYPT_SUCCESS(BCryptDeriveKeyPBKDF2(hmac.get(), In(password_bytes), password_size,
                                              In(salt.data()), static_cast<ULONG>(salt.size()),
                                              iterations, key.data(),
                                              static_cast<ULONG>(key.size()), 0));
}

bool AesGcmEncrypt(const AesKey& key, const GcmNonce& nonce, std::span<const std::uint8_t> aad,
                   std::span<const std::uint8_t> plain, std::span<std::uint8_t> cipher,
                   GcmTag& tag) {
  if (cipher.size() != plain.size() || !FitsUlong(plain.size()) || !FitsUlong(aad.size())) {
    return false;
  }
  const GcmKey gcm(key);
  if (gcm.get() == nullptr) return false;
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(nonce, aad, tag);
  ULONG written = 0;
  return BCRYPT_SUCCESS(BCryptEncrypt(gcm.get(), In(plain.data()),
                                      static_cast<ULONG>(plain.size()), &info, nullptr, 0,
                                      cipher.data(), static_cast<ULONG>(cipher.size()), &written,
                                      0)) &&
         written == cipher.size();
}

bool AesGcmDecrypt(const AesKey& key, const GcmNonce& nonce, std::span<const std::uint8_t> aad,
                   std::span<const std::uint8_t> cipher, const GcmTag& tag,
                   std::span<std::uint8_t> plain) {
  if (plain.size() != cipher.size() || !FitsUlong(cipher.size()) || !FitsUlong(aad.size())) {
    return false;
  }
  const GcmKey gcm(key);
  GcmTag expected = tag;  // the mode information takes a writable pointer
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(nonce, aad, expected);
  ULONG written = 0;
  const bool authentic =
      gcm.get() != nullptr &&
      BCRYPT_SUCCESS(BCryptDecrypt(gcm.get(), In(cipher.data()),
                                   static_cast<ULONG>(cipher.size()), &info, nullptr, 0,
                                   plain.data(), static_cast<ULONG>(plain.size()), &written, 0)) &&
      written == plain.size();
  if (!authentic) std::ranges::fill(plain, std::uint8_t{0});
  return authentic;
}

bool FillRandom(std::span<std::uint8_t> out) {
  if (out.empty()) return true;  // CNG may refuse a buffer of no bytes
  return FitsUlong(out.size()) &&
         BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

}  // namespace molvane::system_crypto
