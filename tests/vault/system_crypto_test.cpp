// The system's cryptography against published test vectors, so that each
// system's implementation is checked on its own and files move between them.

#include "vault/system_crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "byte_strings.h"

namespace molvane {
namespace {

using test::FromHex;
using test::ToHex;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <std::size_t N>
std::array<std::uint8_t, N> Array(const std::string& hex) {
  const std::string bytes = FromHex(hex);
  std::array<std::uint8_t, N> out{};
  EXPECT_EQ(bytes.size(), N);
  std::ranges::copy(Bytes(bytes).first(std::min(N, bytes.size())), out.begin());
  return out;
}

TEST(SystemCryptoTest, Pbkdf2HmacSha256) {
  struct Case {
    const char* what;
    std::string password;
    std::string salt;
    std::uint32_t iterations;
    const char* key;
  };
  const Case cases[] = {
      // RFC 7914 (scrypt), section 11: the two PBKDF2-HMAC-SHA256 vectors.
      {"RFC 7914 one round", "passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"RFC 7914 80000 rounds", "Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      // The empty password, which the program allows; computed with Python's
      // hashlib.pbkdf2_hmac.
      {"empty password", "", "salt", 2,
       "62384466264daadc4144018c6bd864648272b34da8980d31521ffcce92ae003b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> key(std::string_view(c.key).size() / 2);
    ASSERT_TRUE(system_crypto::DerivePbkdf2Sha256(c.password, Bytes(c.salt), c.iterations, key));
    EXPECT_EQ(ToHex(Text(key)), c.key);
  }
}

// Test cases 13 to 16 of McGrew and Viega, "The Galois/Counter Mode of
// Operation (GCM)", the AES-256 ones: no data, one zero block, four blocks,
// and a partial last block with additional data.
TEST(SystemCryptoTest, AesGcmPublishedVectors) {
  struct Case {
    const char* key;
    const char* nonce;
    const char* aad;
    const char* plain;
    const char* cipher;
    const char* tag;
  };
  const char* const kKey15 = "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308";
  const char* const kPlain15 =
      "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
      "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255";
  const char* const kCipher15 =
      "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
      "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad";
  const Case cases[] = {
      {"0000000000000000000000000000000000000000000000000000000000000000",
       "000000000000000000000000", "", "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
      {"0000000000000000000000000000000000000000000000000000000000000000",
       "000000000000000000000000", "", "00000000000000000000000000000000",
       "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
      {kKey15, "cafebabefacedbaddecaf888", "", kPlain15, kCipher15,
       "b094dac5d93471bdec1a502270e3cc6c"},
      {kKey15, "cafebabefacedbaddecaf888", "feedfacedeadbeeffeedfacedeadbeefabaddad2",
       "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
       "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39",
       "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
       "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662",
       "76fc6ece0f4e1768cddf8853bb2d551b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const auto key = Array<system_crypto::kAesKeySize>(c.key);
    const auto nonce = Array<system_crypto::kGcmNonceSize>(c.nonce);
    const std::string aad = FromHex(c.aad);
    const std::string plain = FromHex(c.plain);

    std::string cipher(plain.size(), '\0');
    system_crypto::GcmTag tag{};
    ASSERT_TRUE(system_crypto::AesGcmEncrypt(
        key, nonce, Bytes(aad), Bytes(plain),
        {reinterpret_cast<std::uint8_t*>(cipher.data()), cipher.size()}, tag));
    EXPECT_EQ(ToHex(cipher), c.cipher);
    EXPECT_EQ(ToHex(Text(tag)), c.tag);

    std::string opened(cipher.size(), 'x');
    std::span<std::uint8_t> opened_bytes{reinterpret_cast<std::uint8_t*>(opened.data()),
                                         opened.size()};
    ASSERT_TRUE(system_crypto::AesGcmDecrypt(key, nonce, Bytes(aad), Bytes(cipher), tag,
                                             opened_bytes));
    EXPECT_EQ(opened, plain);

    // A changed tag fails, and the output holds nothing of the cipher text.
    system_crypto::GcmTag changed = tag;
    changed[0] ^= 1;
    std::ranges::fill(opened, 'x');
    EXPECT_FALSE(system_crypto::AesGcmDecrypt(key, nonce, Bytes(aad), Bytes(cipher), changed,
                                              opened_bytes));
    EXPECT_EQ(opened, std::string(plain.size(), '\0'));
  }
}

TEST(SystemCryptoTest, RandomSourceFillsEveryByte) {
  std::array<std::uint8_t, 64> first{};
  std::array<std::uint8_t, 64> second{};
  ASSERT_TRUE(system_crypto::FillRandom(first));
  ASSERT_TRUE(system_crypto::FillRandom(second));
  EXPECT_NE(first, second);
  // 64 zero bytes from a working source: once in 2^512.
  EXPECT_NE(first, decltype(first){});
  EXPECT_TRUE(system_crypto::FillRandom({}));
}

}  // namespace
}  // namespace molvane
