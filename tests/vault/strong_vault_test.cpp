#include "vault/strong_vault.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "byte_strings.h"
#include "text/gbk_literal.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using test::FromHex;
using test::RandomBytes;
using test::ToHex;

constexpr const char* kPlain = u8"[网站]\r\n网址=example.com\r\n"_gbk;

// Fixed salt 00..0f and nonce a0..ab, so that sealing gives one file.
StrongSealParameters FixedParameters(std::uint32_t iterations = kStrongIterations) {
  StrongSealParameters parameters;
  parameters.iterations = iterations;
  for (std::size_t i = 0; i < parameters.salt.size(); ++i) {
    parameters.salt[i] = static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < parameters.nonce.size(); ++i) {
    parameters.nonce[i] = static_cast<std::uint8_t>(0xa0 + i);
  }
  return parameters;
}

// The fewest rounds a file may carry.
StrongSealParameters QuickParameters() { return FixedParameters(kMinStrongIterations); }

// A stand-in for the key derivation in tests that open hundreds of files:
// one PBKDF2 round over the salt followed by the count, so that the key
// still depends on the password, the salt and the count.
bool QuickDerivation(std::string_view password, std::span<const std::uint8_t> salt,
                     std::uint32_t iterations, std::span<std::uint8_t> key) {
  std::vector<std::uint8_t> salted(salt.begin(), salt.end());
  for (int i = 0; i < 4; ++i) salted.push_back(static_cast<std::uint8_t>(iterations >> (8 * i)));
  return system_crypto::DerivePbkdf2Sha256(password, salted, 1, key);
}

int derivations = 0;
bool CountingDerivation(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key) {
  ++derivations;
  return QuickDerivation(password, salt, iterations, key);
}

// This file was written once by an independent implementation (Python's
// hashlib.pbkdf2_hmac and the AESGCM of its cryptography package) from the
// layout alone. Every system's build must seal to it and open it, which is
// what lets a register move between Linux and Windows.
TEST(StrongVaultTest, KnownFile) {
  const std::string expected = FromHex(
      "4d565345414c3032"                  // MVSEAL02
      "c0270900"                          // 600000, little-endian
      "000102030405060708090a0b0c0d0e0f"  // salt
      "a0a1a2a3a4a5a6a7a8a9aaab"          // nonce
      "173274f69c42650e6ea9685e0d806f831026a1a3950829dc0bf106fb9d248d4910bf71"
      "9534d9af5435a0");
  EXPECT_EQ(ToHex(SealStrongVaultWith(kPlain, u8"密码"_gbk, FixedParameters())), ToHex(expected));
  EXPECT_EQ(OpenStrongVault(expected, u8"密码"_gbk), std::optional<std::string>(kPlain));
}

TEST(StrongVaultTest, EverySealDrawsAFreshSaltAndNonce) {
  const std::string first = SealStrongVault(kPlain, u8"密码"_gbk);
  const std::string second = SealStrongVault(kPlain, u8"密码"_gbk);
  ASSERT_EQ(first.size(), std::string_view(kPlain).size() + kStrongOverhead);
  EXPECT_EQ(first.substr(0, 12), std::string("MVSEAL02\xc0\x27\x09\x00", 12));
  EXPECT_NE(first.substr(12, 16), second.substr(12, 16));  // salt
  EXPECT_NE(first.substr(28, 12), second.substr(28, 12));  // nonce
  EXPECT_EQ(OpenStrongVault(first, u8"密码"_gbk), std::optional<std::string>(kPlain));
  EXPECT_EQ(OpenStrongVault(second, u8"密码"_gbk), std::optional<std::string>(kPlain));
}

// Every length and password shape; the real derivation is the subject of
// the known file and of the system's own vectors.
TEST(StrongVaultTest, RoundTrips) {
  std::mt19937 random(23);
  std::string long_password;
  for (int i = 0; i < 300; ++i) long_password += static_cast<char>(1 + random() % 255);
  for (const std::string& password : {std::string(), std::string(u8"密码"_gbk), long_password}) {
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 4099u}) {
      SCOPED_TRACE("password " + ToHex(password) + ", " + std::to_string(length) + " bytes");
      const std::string plain = RandomBytes(random, length);
      const std::string sealed =
          SealStrongVaultWith(plain, password, QuickParameters(), QuickDerivation);
      EXPECT_EQ(sealed.size(), length + kStrongOverhead);
      EXPECT_EQ(OpenStrongVault(sealed, password, QuickDerivation),
                std::optional<std::string>(plain));
    }
  }
}

TEST(StrongVaultTest, WrongPasswordDoesNotOpen) {
  const std::string sealed = SealStrongVaultWith(kPlain, u8"密码"_gbk, QuickParameters());
  for (const char* wrong : {"", u8"密"_gbk, u8"密码 "_gbk, "mima"}) {
    EXPECT_EQ(OpenStrongVault(sealed, wrong), std::nullopt) << wrong;
    EXPECT_EQ(OpenAnyVault(sealed, wrong), std::nullopt) << wrong;
  }
}

// Any change to the file, header included, fails the tag or the header
// checks. A changed magic makes the file a legacy one, which does not open
// either.
TEST(StrongVaultTest, EverySingleBitFlipIsRefused) {
  const std::string sealed = SealStrongVaultWith("x", "pw", QuickParameters(), QuickDerivation);
  ASSERT_EQ(OpenStrongVault(sealed, "pw", QuickDerivation), std::optional<std::string>("x"));
  for (std::size_t bit = 0; bit < 8 * sealed.size(); ++bit) {
    SCOPED_TRACE("byte " + std::to_string(bit / 8) + " bit " + std::to_string(bit % 8));
    std::string damaged = sealed;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    EXPECT_EQ(OpenStrongVault(damaged, "pw", QuickDerivation), std::nullopt);
    if (bit < 8 * kStrongMagic.size()) {
      EXPECT_EQ(OpenAnyVault(damaged, "pw"), std::nullopt);
    }
  }
}

TEST(StrongVaultTest, EveryTruncationIsRefused) {
  const std::string sealed = SealStrongVaultWith("ab", "pw", QuickParameters());
  for (std::size_t length = 0; length < sealed.size(); ++length) {
    EXPECT_EQ(OpenAnyVault(sealed.substr(0, length), "pw"), std::nullopt) << length;
  }
  EXPECT_EQ(OpenAnyVault(sealed + '\0', "pw"), std::nullopt);
}

std::string WithCount(std::string sealed, std::uint32_t iterations) {
  for (std::size_t i = 0; i < 4; ++i) sealed[8 + i] = static_cast<char>(iterations >> (8 * i));
  return sealed;
}

TEST(StrongVaultTest, IterationCountsOutsideTheRangeAreRefusedAtOnce) {
  const std::string sealed = SealStrongVaultWith(kPlain, u8"密码"_gbk, QuickParameters());
  struct Case {
    std::uint32_t iterations;
    bool accepted;
  };
  const Case cases[] = {{0, false},          {1, false},          {99'999, false},
                        {100'000, true},     {600'000, true},     {10'000'000, true},
                        {10'000'001, false}, {0x80000000, false}, {0xffffffff, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iterations);
    const std::string file = WithCount(sealed, c.iterations);
    const std::optional<StrongSealParameters> header = ReadStrongHeader(file);
    ASSERT_EQ(header.has_value(), c.accepted);
    if (header) {
      EXPECT_EQ(header->iterations, c.iterations);
    }
    if (c.accepted) continue;
    derivations = 0;
    EXPECT_EQ(OpenStrongVault(file, u8"密码"_gbk, CountingDerivation), std::nullopt);
    EXPECT_EQ(SealStrongVaultWith(kPlain, u8"密码"_gbk, FixedParameters(c.iterations), CountingDerivation),
              "");
    EXPECT_EQ(derivations, 0);
    EXPECT_EQ(OpenAnyVault(file, u8"密码"_gbk), std::nullopt);
  }
}

TEST(StrongVaultTest, MagicWithoutRoomForHeaderAndTagIsRefused) {
  EXPECT_FALSE(ReadStrongHeader("MVSEAL02"));
  EXPECT_FALSE(ReadStrongHeader(SealStrongVaultWith("", "pw", QuickParameters()).substr(0, 55)));
  EXPECT_TRUE(ReadStrongHeader(SealStrongVaultWith("", "pw", QuickParameters())));
}

// A key held for a run seals each save under the file's count and salt and
// a fresh nonce, deriving nothing; the seal opens with the password like any
// strong file, and the held key opens its own seals and no file sealed
// under another salt or count.
TEST(StrongVaultTest, AHeldKeySealsUnderTheFilesSaltWithoutDerivingAgain) {
  const std::string found = SealStrongVaultWith(kPlain, u8"密码"_gbk, QuickParameters(), QuickDerivation);
  derivations = 0;
  std::optional<OpenedStrongVault> opened =
      OpenStrongVaultKeepingKey(found, u8"密码"_gbk, CountingDerivation);
  ASSERT_TRUE(opened);
  ASSERT_EQ(opened->plain, kPlain);
  const StrongKey& key = *opened->key;

  std::string first;
  std::string second;
  ASSERT_TRUE(SealStrongVaultUnder("first", key, first));
  ASSERT_TRUE(SealStrongVaultUnder("second", key, second));
  EXPECT_EQ(derivations, 1);
  EXPECT_EQ(first.substr(0, 28), found.substr(0, 28));   // magic, count, salt
  EXPECT_NE(first.substr(28, 12), second.substr(28, 12));  // nonce
  EXPECT_EQ(OpenStrongVault(first, u8"密码"_gbk, QuickDerivation), std::optional<std::string>("first"));
  EXPECT_EQ(OpenStrongVaultUnder(second, key), std::optional<std::string>("second"));

  StrongSealParameters other_salt = QuickParameters();
  other_salt.salt[0] ^= 1;
  std::string damaged = first;
  damaged.back() = static_cast<char>(damaged.back() ^ 1);
  for (const std::string& other :
       {SealStrongVaultWith("x", u8"密码"_gbk, other_salt, QuickDerivation),
        SealStrongVaultWith("x", u8"密码"_gbk, FixedParameters(kMinStrongIterations + 1), QuickDerivation),
        damaged}) {
    EXPECT_EQ(OpenStrongVaultUnder(other, key), std::nullopt);
  }
  EXPECT_EQ(derivations, 1);
}

}  // namespace
}  // namespace molvane
