// molvane-vault of the Linux build and molvane-vault.exe of the Windows build
// (run under Wine, on a Chinese and on a Western Windows) on one table of
// registers: what one seals the others open to the same bytes and list the
// same titles of, and the legacy seal of the same plain register under the
// same password is the same file from all of them. The register's bytes do
// not depend on the Windows code page.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_runner.h"
#include "platform/temp_dir.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using testing::Outcome;
using testing::ReadWholeFile;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteWholeFile;

// Wine takes the ANSI code page from the locale of each start: 936 for
// zh_CN.UTF-8, 1252 for C.UTF-8.
struct Side {
  const char* name;
  const char* wine_locale;  // nullptr: the Linux build
};
constexpr Side kSides[] = {{"linux", nullptr},
                           {"windows-cp936", "zh_CN.UTF-8"},
                           {"windows-cp1252", "C.UTF-8"}};

// The side whose seal `side` opens: the next one, round the table.
const Side& Other(const Side& side) {
  const std::size_t index = static_cast<std::size_t>(&side - kSides);
  return kSides[(index + 1) % std::size(kSides)];
}

// Runs one build's molvane-vault with `arguments`, the Linux paths among
// them as the program's system sees them; the Windows one as CTest runs the
// Windows tree's programs, in that tree's Wine prefix, in the side's locale.
Outcome RunVault(const Side& side, std::vector<std::string> arguments, std::string_view input) {
  if (side.wine_locale == nullptr) return RunProgram(MOLVANE_VAULT_TOOL, arguments, input);
  for (std::string& argument : arguments) {
    if (argument.starts_with('/')) argument.insert(0, "Z:");
  }
  std::vector<std::string> command{"WINEPREFIX=" MOLVANE_WINE_PREFIX, "WINEDEBUG=-all",
                                   std::string("LC_ALL=") + side.wine_locale, MOLVANE_WINE_RUN,
                                   MOLVANE_WINE, MOLVANE_WINDOWS_VAULT_TOOL};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram("env", command, input);
}

// The password as the register is sealed under it (GBK) and as it is typed.
const std::string kPassword = u8"口令 9"_gbk;
const std::string kTyped = GbkToUtf8(kPassword) + "\n";

struct Register {
  const char* name;
  std::string plain;  // GBK, as the program writes it
  std::vector<std::string> titles;
};

// U+1F600 and U+20000, four bytes each in GB18030 and outside GBK.
constexpr std::string_view kFace = "\x94\x39\xFC\x36";
constexpr std::string_view kRareHan = "\x95\x32\x82\x36";

const std::vector<Register>& Registers() {
  static const std::vector<Register> registers{
      // All its entries deleted: a line end and no section.
      {"NoEntries", "\r\n", {}},
      {"ChineseTitles",
       u8"[网易邮箱]\r\n网址=mail.163.com\r\n账号=张三\r\n[工商银行]\r\n密码=p;w=1\r\n"
       u8"[QQ]\r\n备注信息=无\r\n"_gbk,
       {u8"网易邮箱"_gbk, u8"工商银行"_gbk, "QQ"}},
      {"FourByteCharacter",
       "[" + std::string(kFace) + u8" 表情]\r\n备注信息="_gbk + std::string(kRareHan) + "\r\n",
       {std::string(kFace) + u8" 表情"_gbk}},
  };
  return registers;
}

std::string TitlesShown(const Register& r) {
  std::string shown;
  for (const std::string& title : r.titles) shown += GbkToUtf8(title) + "\n";
  return shown;
}

class CrossSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing Windows build is a failure, never a skip: the test is
    // configured only where the Windows tree is to be built.
    ASSERT_TRUE(std::filesystem::exists(MOLVANE_WINDOWS_VAULT_TOOL))
        << MOLVANE_WINDOWS_VAULT_TOOL << " is missing: build the Windows tree first"
        << " (scripts/build-windows.sh)";
  }

  std::string Path(const Register& r, std::string_view what) const {
    return folder_ / (std::string(r.name) + "-" + std::string(what));
  }
  std::string Sealed(const Register& r, const Side& side) const {
    return Path(r, std::string("sealed-on-") + side.name + ".dat");
  }

  TempDir folder_;
};

// The legacy form is deterministic: every side seals to the same bytes,
// which the program's own seal gives too. Each side opens and lists what
// another sealed.
TEST_F(CrossSystem, LegacySealsAreTheSameFileAndOpenOnTheOtherSystem) {
  for (const Register& r : Registers()) {
    SCOPED_TRACE(r.name);
    WriteWholeFile(Path(r, "plain.ini"), r.plain);
    for (const Side& side : kSides) {
      SCOPED_TRACE(side.name);
      const Outcome sealed = RunVault(side, {"seal", Path(r, "plain.ini"), Sealed(r, side)}, kTyped);
      EXPECT_EQ(sealed.code, 0) << sealed.err;
      EXPECT_EQ(ReadWholeFile(Sealed(r, side)), SealVault(r.plain, kPassword));
    }

    for (const Side& side : kSides) {
      SCOPED_TRACE(std::string(side.name) + " opens what " + Other(side).name + " sealed");
      const std::string opened_path = Path(r, std::string("opened-on-") + side.name + ".ini");
      const Outcome opened = RunVault(side, {"open", Sealed(r, Other(side)), opened_path}, kTyped);
      EXPECT_EQ(opened.code, 0) << opened.err;
      EXPECT_EQ(ReadWholeFile(opened_path), r.plain);
      const Outcome listed = RunVault(side, {"titles", Sealed(r, Other(side))}, kTyped);
      EXPECT_EQ(listed.code, 0) << listed.err;
      EXPECT_EQ(listed.out, TitlesShown(r));
    }
  }
}

// The strong form takes a fresh salt on every seal: what each side seals
// opens on another to the same plain register.
TEST_F(CrossSystem, StrongSealsOpenOnTheOtherSystem) {
  for (const Register& r : Registers()) {
    SCOPED_TRACE(r.name);
    WriteWholeFile(Path(r, "plain.ini"), r.plain);
    for (const Side& side : kSides) {
      SCOPED_TRACE(std::string(Other(side).name) + " opens what " + side.name + " sealed");
      const Outcome sealed =
          RunVault(side, {"seal", "--strong", Path(r, "plain.ini"), Sealed(r, side)}, kTyped);
      EXPECT_EQ(sealed.code, 0) << sealed.err;
      const std::string opened_path = Path(r, "opened.ini");
      const Outcome opened = RunVault(Other(side), {"open", Sealed(r, side), opened_path}, kTyped);
      EXPECT_EQ(opened.code, 0) << opened.err;
      EXPECT_EQ(ReadWholeFile(opened_path), r.plain);
    }
  }
}

}  // namespace
}  // namespace molvane
