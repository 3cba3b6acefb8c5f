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
struct LegacySealWithMagic {
  std::string password;
  std::string plain;
  std::string sealed;  // empty when no password gave one
};

LegacySealWithMagic FindLegacySealWithStrongMagic() {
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
    return {password, plain, SealVaultAs(VaultFormat::kLegacy, plain, password)};
  }
  return {};
}

TEST(VaultFormatTest, LegacySealStartingWithTheStrongMagicOpens) {
  const LegacySealWithMagic chance = FindLegacySealWithStrongMagic();
  ASSERT_FALSE(chance.sealed.empty()) << "no password gave a legacy seal starting with the magic";
  ASSERT_TRUE(HasStrongMagic(chance.sealed));
  const std::optional<OpenedVault> opened = OpenAnyVault(chance.sealed, chance.password);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->plain, chance.plain);
  EXPECT_EQ(opened->format, VaultFormat::kLegacy);
}

// A file is judged by its start and its size, before it is read whole.
TEST(VaultFormatTest, TheStartOfAFileTellsWhatNoPasswordOpens) {
  const std::string password = u8"密码"_gbk;
  const std::string legacy = SealVaultAs(VaultFormat::kLegacy, kPlain, password);
  const std::string strong = SealVaultAs(VaultFormat::kStrong, kPlain, password);
  std::string too_many_rounds = strong;
  store32_le(reinterpret_cast<std::uint8_t*>(too_many_rounds.data()) + 8, kMaxStrongIterations + 1);
  const LegacySealWithMagic chance = FindLegacySealWithStrongMagic();
  ASSERT_FALSE(chance.sealed.empty());
  // Larger than memory allows to read lightly, present only as its start.
  constexpr long long kHuge = (1LL << 30) - 24;
  const std::string huge = test::LegacyFileStart(kHuge, password);

  struct Case {
    const char* name;
    std::string start;  // the bytes read of the file
    long long size;
    std::string_view password;
    bool might_open;
  };
  const auto size_of = [](const std::string& file) { return static_cast<long long>(file.size()); };
  const Case cases[] = {
      {"LegacyRightPassword", legacy.substr(0, kVaultLeadSize), size_of(legacy), password, true},
      {"LegacyWrongPassword", legacy.substr(0, kVaultLeadSize), size_of(legacy), "mima", false},
      {"LegacyFirstBlockAlone", legacy.substr(0, 8), size_of(legacy), password, true},
      {"LegacyStartTooShort", legacy.substr(0, 7), size_of(legacy), password, false},
      {"LegacySizeOffTheBlocks", legacy.substr(0, kVaultLeadSize), size_of(legacy) + 1, password,
       false},
      {"HugeLegacyRightPassword", huge, kHuge, password, true},
      {"HugeLegacyWrongPassword", huge, kHuge, "mima", false},
      {"StrongAnyPassword", strong.substr(0, kVaultLeadSize), size_of(strong), "mima", true},
      {"StrongHeaderCut", strong.substr(0, kVaultLeadSize - 1), size_of(strong), password, false},
      {"StrongWithoutRoomForTheTag", strong.substr(0, kVaultLeadSize),
       static_cast<long long>(kStrongOverhead) - 1, password, false},
      {"StrongCountOutOfRange", too_many_rounds.substr(0, kVaultLeadSize), size_of(strong),
       password, false},
      {"LegacyWithTheMagicByChance", chance.sealed.substr(0, kVaultLeadSize),
       size_of(chance.sealed), chance.password, true},
      {"Nothing", "", 0, password, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CouldOpenAnyVault(c.start, c.size, c.password), c.might_open);
  }
}

// The start of a legacy file is judged exactly as the whole file is opened,
// at every size around the seal's own and under a wrong password too.
TEST(VaultFormatTest, TheStartOfALegacyFileAgreesWithOpeningItWhole) {
  for (std::size_t length = 1; length <= 24; ++length) {
    const std::string sealed = SealVaultAs(VaultFormat::kLegacy, std::string(length, 'a'), "pw");
    for (std::size_t size = sealed.size() - 16; size <= sealed.size() + 16; ++size) {
      std::string file = sealed;
      file.resize(size, '\0');
      for (const std::string_view password : {"pw", "wrong"}) {
        SCOPED_TRACE(::testing::Message() << length << " bytes sealed in a file of " << size
                                          << " under " << password);
        EXPECT_EQ(CouldOpenAnyVault(std::string_view(file).substr(0, kVaultLeadSize),
                                    static_cast<long long>(size), password),
                  OpenAnyVault(file, password).has_value());
      }
    }
  }
}

}  // namespace
}  // namespace molvane
