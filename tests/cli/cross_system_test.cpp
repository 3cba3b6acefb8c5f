// molvane-vault of the Linux build and molvane-vault.exe of the Windows build
// (run under Wine) on one table of registers: what one seals the other
// opens to the same bytes, lists the same titles of, and the legacy seal of
// the same plain register under the same password is the same file from both.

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

enum class Side { kLinux, kWindows };
constexpr Side kSides[] = {Side::kLinux, Side::kWindows};

const char* NameOf(Side side) { return side == Side::kLinux ? "linux" : "windows"; }
Side Other(Side side) { return side == Side::kLinux ? Side::kWindows : Side::kLinux; }

// Runs one build's molvane-vault with `arguments`, the Linux paths among
// them as the program's system sees them; the Windows one as CTest runs the
// Windows tree's programs, in that tree's Wine prefix.
Outcome RunVault(Side side, std::vector<std::string> arguments, std::string_view input) {
  if (side == Side::kLinux) return RunProgram(MOLVANE_VAULT_TOOL, arguments, input);
  for (std::string& argument : arguments) {
    if (argument.starts_with('/')) argument.insert(0, "Z:");
  }
  std::vector<std::string> command{"WINEPREFIX=" MOLVANE_WINE_PREFIX, "WINEDEBUG=-all",
                                   "LC_ALL=zh_CN.UTF-8", MOLVANE_WINE_RUN, MOLVANE_WINE,
                                   MOLVANE_WINDOWS_VAULT_TOOL};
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
  std::string Sealed(const Register& r, Side side) const {
    return Path(r, std::string("sealed-on-") + NameOf(side) + ".dat");
  }

  TempDir folder_;
};

// The legacy form is deterministic: both builds seal to the same bytes,
// which the program's own seal gives too. Each build opens and lists what
// the other sealed.
TEST_F(CrossSystem, LegacySealsAreTheSameFileAndOpenOnTheOtherSystem) {
  for (const Register& r : Registers()) {
    SCOPED_TRACE(r.name);
    WriteWholeFile(Path(r, "plain.ini"), r.plain);
    for (const Side side : kSides) {
      SCOPED_TRACE(NameOf(side));
      const Outcome sealed = RunVault(side, {"seal", Path(r, "plain.ini"), Sealed(r, side)}, kTyped);
      EXPECT_EQ(sealed.code, 0) << sealed.err;
    }
    EXPECT_EQ(ReadWholeFile(Sealed(r, Side::kWindows)), ReadWholeFile(Sealed(r, Side::kLinux)));
    EXPECT_EQ(ReadWholeFile(Sealed(r, Side::kLinux)), SealVault(r.plain, kPassword));

    for (const Side side : kSides) {
      SCOPED_TRACE(std::string(NameOf(side)) + " opens what " + NameOf(Other(side)) + " sealed");
      const std::string opened_path = Path(r, std::string("opened-on-") + NameOf(side) + ".ini");
      const Outcome opened = RunVault(side, {"open", Sealed(r, Other(side)), opened_path}, kTyped);
      EXPECT_EQ(opened.code, 0) << opened.err;
      EXPECT_EQ(ReadWholeFile(opened_path), r.plain);
      const Outcome listed = RunVault(side, {"titles", Sealed(r, Other(side))}, kTyped);
      EXPECT_EQ(listed.code, 0) << listed.err;
      EXPECT_EQ(listed.out, TitlesShown(r));
    }
  }
}

// The strong form takes a fresh salt on every seal: what each build seals
// opens on the other to the same plain register.
TEST_F(CrossSystem, StrongSealsOpenOnTheOtherSystem) {
  for (const Register& r : Registers()) {
    SCOPED_TRACE(r.name);
    WriteWholeFile(Path(r, "plain.ini"), r.plain);
    for (const Side side : kSides) {
      SCOPED_TRACE(std::string(NameOf(Other(side))) + " opens what " + NameOf(side) + " sealed");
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
