#include "vault/vault_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "byte_strings.h"
#include "text/gbk_literal.h"
#include "vault/byte_order.h"
#include "vault/des.h"
#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using test::FromHex;

constexpr const char* kPlain = u8"[网站]\r\n网址=example.com\r\n"_gbk;

TEST(VaultFormatTest, OpensEachFormAndNamesIt) {
  // The legacy file of VaultCipherTest.KnownSealedFile.
  const std::string legacy = FromHex(
      "7484789bb4b61a20cca083a90a474cdace13405e5587c31ae77493a38370a3ad"
      "0f4df470f7ef1ae1f2447463c7f97be1be8605a68aa631f4082fef059e00d615");
  const std::optional<OpenedVault> from_legacy = OpenAnyVault(legacy, u8"密码"_gbk);
  ASSERT_TRUE(from_legacy);
  EXPECT_EQ(from_legacy->plain, kPlain);
  EXPECT_EQ(from_legacy->format, VaultFormat::kLegacy);

  const std::optional<OpenedVault> from_strong =
      OpenAnyVault(SealVaultAs(VaultFormat::kStrong, kPlain, u8"密码"_gbk), u8"密码"_gbk);
  ASSERT_TRUE(from_strong);
  EXPECT_EQ(from_strong->plain, kPlain);
  EXPECT_EQ(from_strong->format, VaultFormat::kStrong);
}

// The legacy form stays byte for byte what it was.
TEST(VaultFormatTest, LegacySealIsTheLegacyCipher) {
  EXPECT_EQ(SealVaultAs(VaultFormat::kLegacy, kPlain, u8"密码"_gbk), SealVault(kPlain, u8"密码"_gbk));
  EXPECT_EQ(SealVaultAs(VaultFormat::kLegacy, "", u8"密码"_gbk), SealVault("", u8"密码"_gbk));
}

// The strong form can hold the empty register; the legacy form cannot tell
// its empty content from a failure, so that never counts as opened.
TEST(VaultFormatTest, EmptyContent) {
  const std::optional<OpenedVault> strong =
      OpenAnyVault(SealVaultAs(VaultFormat::kStrong, "", "pw"), "pw");
  ASSERT_TRUE(strong);
  EXPECT_EQ(strong->plain, "");
  EXPECT_EQ(strong->format, VaultFormat::kStrong);
  EXPECT_EQ(OpenAnyVault(SealVaultAs(VaultFormat::kLegacy, "", "pw"), "pw"), std::nullopt);
}

TEST(VaultFormatTest, WrongPasswordOpensNeither) {
  for (const VaultFormat format : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    EXPECT_EQ(OpenAnyVault(SealVaultAs(format, kPlain, u8"密码"_gbk), "mima"), std::nullopt);
  }
}

// A legacy seal is deterministic, so some register and password give one
// that starts with the strong magic by chance. Such a file is built here by
// running the legacy cipher backwards from the magic: for a password whose
// first decrypted block holds a small length, the magic is the seal of a
// plain text of that length starting with that block's last four bytes.
TEST(VaultFormatTest, LegacySealStartingWithTheStrongMagicOpens) {
  constexpr std::int64_t kLongestPlain = 1 << 20;
  for (int attempt = 0; attempt < 1'000'000; ++attempt) {
    const std::string password = "pw" + std::to_string(attempt);
    const std::string keystream = EncryptData(std::string(8, '\0'), password, kRc4Algorithm);
    std::uint8_t block[kDesBlockSize];
    for (std::size_t i = 0; i < kDesBlockSize; ++i) {
      block[i] = static_cast<std::uint8_t>(kStrongMagic[i] ^ keystream[i]);
    }
    const DesSchedule des(FoldDesKey(password), DesSchedule::Direction::kDecrypt);
    des.TransformEcb(block, block);
    const std::int64_t length = static_cast<std::int32_t>(load32_le(block));
    if (length < 4 || length >= kLongestPlain) continue;
    std::string plain(reinterpret_cast<const char*>(block) + 4, 4);
    plain.resize(static_cast<std::size_t>(length), 'x');
    const std::string sealed = SealVaultAs(VaultFormat::kLegacy, plain, password);
    ASSERT_TRUE(HasStrongMagic(sealed));
    const std::optional<OpenedVault> opened = OpenAnyVault(sealed, password);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->plain, plain);
    EXPECT_EQ(opened->format, VaultFormat::kLegacy);
    return;
  }
  FAIL() << "no password gave a legacy seal starting with the strong magic";
}

}  // namespace
}  // namespace molvane
