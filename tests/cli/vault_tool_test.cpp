#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "byte_strings.h"
#include "cli/program_runner.h"
#include "cli/vault_tool.h"
#include "platform/register_lock.h"
#include "platform/temp_dir.h"
#include "store/sealed_backups.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using testing::kPassword;
using testing::kPlain;
using testing::kTitlesShown;
using testing::kTypedPassword;
using testing::Line;
using testing::Outcome;
using testing::ReadWholeFile;
using testing::RunTool;
using testing::TempDir;
using testing::VaultTool;
using testing::WriteWholeFile;

// The files in a folder, the lock files the tool leaves beside the
// registers it touched left out.
std::size_t CountFiles(const std::string& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::FsPath(folder))) {
    if (!entry.path().filename().string().ends_with(".lock")) ++count;
  }
  return count;
}

TEST_F(VaultTool, SealThenOpenGivesThePlainRegisterBackAndLeavesTheInput) {
  WriteWholeFile(Path("plain.ini"), kPlain);
  const Outcome sealed =
      RunTool({"seal", Path("plain.ini"), Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(sealed.code, 0) << sealed.err;
  EXPECT_EQ(sealed.err, "");
  // The same bytes the program seals under the GBK form of the password.
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), SealVault(kPlain, kPassword));
  EXPECT_EQ(ReadWholeFile(Path("plain.ini")), kPlain);

  // Another file that is there already is replaced: only one file is refused as both.
  const std::string sealed_bytes = ReadWholeFile(Path("RegInfo.dat"));
  WriteWholeFile(Path("back.ini"), "old");
  const Outcome opened =
      RunTool({"open", Path("RegInfo.dat"), Path("back.ini")}, Line(kTypedPassword));
  EXPECT_EQ(opened.code, 0) << opened.err;
  EXPECT_EQ(opened.out, "");
  EXPECT_EQ(ReadWholeFile(Path("back.ini")), kPlain);
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), sealed_bytes);
}

// File names reach the files whatever their characters: on Windows the
// arguments are UTF-16, and "测😀" would not survive the code page.
TEST_F(VaultTool, FileNamesOfAnyCharacterAreTheFilesNamed) {
  const std::string name = "\xE6\xB5\x8B\xF0\x9F\x98\x80";  // 测😀 in UTF-8
  WriteWholeFile(Path(name + ".ini"), kPlain);
  const Outcome sealed =
      RunTool({"seal", Path(name + ".ini"), Path(name + ".dat")}, Line(kTypedPassword));
  EXPECT_EQ(sealed.code, 0) << sealed.err;
  EXPECT_EQ(ReadWholeFile(Path(name + ".dat")), SealVault(kPlain, kPassword));
  const Outcome listed = RunTool({"titles", Path(name + ".dat")}, Line(kTypedPassword));
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, kTitlesShown);
  const Outcome missing = RunTool({"titles", Path(name + "x.dat")}, Line(kTypedPassword));
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find(Path(name + "x.dat")), std::string::npos) << missing.err;
}

TEST_F(VaultTool, TitlesArePrintedInUtf8AndNothingIsWritten) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  const Outcome listed = RunTool({"titles", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, kTitlesShown);
  EXPECT_EQ(CountFiles(folder_.path()), 1u);
}

// The password is the first line, whatever ends it; no line at all is the
// empty password.
TEST_F(VaultTool, ThePasswordIsOneLineOfStandardInput) {
  struct Spelling {
    const char* input;
    std::string_view password;
  };
  const Spelling spellings[] = {
      {"pw\n", "pw"},     {"pw\r\n", "pw"}, {"pw", "pw"}, {"pw\nnext line\n", "pw"},
      {" pw \n", " pw "}, {"\n", ""},       {"", ""},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(::testing::PrintToString(std::string(s.input)));
    WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, s.password));
    const Outcome listed = RunTool({"titles", Path("RegInfo.dat")}, s.input);
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out, kTitlesShown);
  }
}

TEST_F(VaultTool, FailuresExitWithOneAndWriteNothing) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  WriteWholeFile(Path("plain.ini"), kPlain);
  WriteWholeFile(Path("empty"), "");
  // Larger than any register: refused at once, whatever it holds.
  WriteWholeFile(Path("huge"), "");
  std::filesystem::resize_file(testing::FsPath(Path("huge")), (std::uintmax_t{1} << 30) + 1);
  // Nearly as large, with the start of a legacy register sealed under the
  // password: refused under another password on its start alone.
  constexpr long long kLarge = 900'000'032;
  const std::string large_start = test::LegacyFileStart(kLarge, kPassword);
  ASSERT_TRUE(CouldOpenAnyVault(large_start, kLarge, kPassword));
  WriteWholeFile(Path("large.dat"), large_start);
  std::filesystem::resize_file(testing::FsPath(Path("large.dat")), kLarge);
  struct Failure {
    const char* name;
    std::vector<std::string> arguments;
    std::string_view typed;  // the password line
    const char* says;
  };
  const Failure failures[] = {
      {"WrongPassword", {"open", Path("RegInfo.dat"), Path("out")}, "wrong", "wrong password"},
      {"WrongPasswordTitles", {"titles", Path("RegInfo.dat")}, "wrong", "wrong password"},
      {"PlainInput", {"open", Path("plain.ini"), Path("out")}, kTypedPassword, "is not sealed"},
      {"MissingInput", {"open", Path("nothing"), Path("out")}, kTypedPassword, "cannot read"},
      {"FolderAsInput", {"titles", folder_.path()}, kTypedPassword, "cannot read"},
      {"EmptyInputToOpen", {"open", Path("empty"), Path("out")}, kTypedPassword, "is empty"},
      {"EmptyInputToSeal", {"seal", Path("empty"), Path("out")}, kTypedPassword, "is empty"},
      {"HugeInput", {"titles", Path("huge")}, kTypedPassword, "larger than 1 GiB"},
      {"LargeInputWrongPassword", {"titles", Path("large.dat")}, "wrong", "wrong password"},
      {"OutputInAMissingFolder",
       {"open", Path("RegInfo.dat"), Path("no/out")},
       kTypedPassword,
       "cannot write"},
  };
  const std::size_t files = CountFiles(folder_.path());
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    const Outcome outcome = RunTool(f.arguments, Line(f.typed));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find(f.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(CountFiles(folder_.path()), files);
  }
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), SealVault(kPlain, kPassword));
  EXPECT_EQ(ReadWholeFile(Path("plain.ini")), kPlain);
  // A lock file stays only beside a register that is there.
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(Path("out.lock"))));
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(Path("nothing.lock"))));
  EXPECT_TRUE(std::filesystem::exists(testing::FsPath(Path("RegInfo.dat.lock"))));
}

// A killed passwd or import leaves temporaries of the register and of its
// newest backup; the next command that holds the lock removes them, and no
// lock file is made for any of them.
TEST_F(VaultTool, TheLeftoversOfAKilledCommandGoWithTheNextOne) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  WriteWholeFile(Path(".RegInfo.dat.molvane-k1LLed"), "cut short");
  WriteWholeFile(Path(".RegInfo.dat.bak1.molvane-k1LLed"), "cut short");
  const Outcome listed = RunTool({"titles", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(listed.code, 0) << listed.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(testing::FsPath(folder_.path()))) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"RegInfo.dat", "RegInfo.dat.lock"}));
}

// A lock file that cannot be used (here a folder of that name) may be
// another program's: the command stops and names it.
TEST_F(VaultTool, ALockFileThatCannotBeUsedStopsTheCommand) {
  const std::string sealed = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  std::filesystem::create_directory(testing::FsPath(Path("RegInfo.dat.lock")));
  const Outcome outcome = RunTool({"passwd", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("RegInfo.dat.lock"), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), sealed);
}

TEST_F(VaultTool, UsageErrorsExitWithTwoAndTouchNothing) {
  const std::string sealed = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  const std::vector<std::string> usages[] = {
      {},
      {"list", Path("RegInfo.dat")},
      {"titles"},
      {"titles", Path("RegInfo.dat"), Path("out")},
      {"open", Path("RegInfo.dat")},
      {"seal", Path("RegInfo.dat"), Path("a"), Path("b")},
      {"seal", "--strong", "--strong", Path("RegInfo.dat"), Path("a")},
      {"seal", "--weak", Path("RegInfo.dat"), Path("a")},
      {"upgrade"},
      {"downgrade", Path("RegInfo.dat"), Path("a")},
      {"--password", "x", "titles", Path("RegInfo.dat")},
      // Writing the output would change the input.
      {"open", Path("RegInfo.dat"), Path("RegInfo.dat")},
      {"seal", Path("RegInfo.dat"), folder_.path() + "/./RegInfo.dat"},
  };
  for (const std::vector<std::string>& arguments : usages) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Outcome outcome = RunTool(arguments, Line(kTypedPassword));
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.err, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(CountFiles(folder_.path()), 1u);
    EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), sealed);
  }
}

// The tool speaks the user's language: its usage and its messages in
// Chinese for a Chinese locale (or display language), in English otherwise.
TEST_F(VaultTool, SpeaksTheUsersLanguage) {
  struct Case {
    UserLanguage language;
    std::string usage;
    std::string missing;
  };
  const Case cases[] = {
      {UserLanguage::kEnglish, "usage: molvane-vault open", "cannot read " + Path("none.dat")},
      {UserLanguage::kChinese, GbkToUtf8(u8"用法：molvane-vault open"_gbk),
       GbkToUtf8(u8"无法读取 "_gbk) + Path("none.dat")},
  };
  for (const Case& c : cases) {
    // Under Wine only the language of this run (see tests/cli/CMakeLists.txt).
    if (!testing::LocaleFollowsVariables() && c.language != CurrentUserLanguage()) continue;
    SCOPED_TRACE(c.usage);
    const Outcome help = testing::RunToolIn(c.language, {"--help"}, "");
    EXPECT_TRUE(help.out.starts_with(c.usage)) << help.out;
    const Outcome missing =
        testing::RunToolIn(c.language, {"titles", Path("none.dat")}, Line(kTypedPassword));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find(c.missing), std::string::npos) << missing.err;
  }
}

TEST_F(VaultTool, HelpGoesToStandardOutput) {
  const Outcome help = RunTool({"--help"}, "");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("molvane-vault titles SEALED"), std::string::npos);
  EXPECT_EQ(help.err, "");
}

TEST_F(VaultTool, SealRefusesWhatIsSealedAlreadyOrNoPlainRegisterUnlessForced) {
  const std::string sealed = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("sealed.dat"), sealed);
  WriteWholeFile(Path("notes.txt"), "shopping list\r\n");
  struct Refusal {
    const char* input;
    const char* says;
  };
  const Refusal refusals[] = {
      {"sealed.dat", "sealed already"},
      {"notes.txt", "is not a plain register"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.input);
    const Outcome refused = RunTool({"seal", Path(r.input), Path("out")}, Line(kTypedPassword));
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(r.says), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out")));

    const Outcome forced =
        RunTool({"seal", "--force", Path(r.input), Path("out")}, Line(kTypedPassword));
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(OpenVault(ReadWholeFile(Path("out")), kPassword), ReadWholeFile(Path(r.input)));
    std::filesystem::remove(Path("out"));
  }
}

// A register sealed twice (by two programs on one file, in older versions):
// titles says so, and open peels it one layer at a time.
TEST_F(VaultTool, ADoubleSealedFileIsReportedAndPeeledLayerByLayer) {
  const std::string once = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), SealVault(once, kPassword));

  const Outcome listed = RunTool({"titles", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(listed.code, 1);
  EXPECT_EQ(listed.out, "");
  EXPECT_NE(listed.err.find("not a plain register"), std::string::npos) << listed.err;

  const Outcome outer =
      RunTool({"open", Path("RegInfo.dat"), Path("layer1.dat")}, Line(kTypedPassword));
  EXPECT_EQ(outer.code, 0) << outer.err;
  EXPECT_NE(outer.err.find("open " + Path("layer1.dat")), std::string::npos) << outer.err;
  EXPECT_EQ(ReadWholeFile(Path("layer1.dat")), once);
  const Outcome inner =
      RunTool({"open", Path("layer1.dat"), Path("plain.ini")}, Line(kTypedPassword));
  EXPECT_EQ(inner.code, 0) << inner.err;
  EXPECT_EQ(inner.err, "");
  EXPECT_EQ(ReadWholeFile(Path("plain.ini")), kPlain);
}

TEST_F(VaultTool, ARegisterInUseByAnotherProgramIsLeftAlone) {
  const std::string sealed = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  WriteWholeFile(Path("plain.ini"), kPlain);
  const std::vector<std::string> commands[] = {
      {"titles", Path("RegInfo.dat")},
      {"open", Path("RegInfo.dat"), Path("out.ini")},
      {"seal", Path("plain.ini"), Path("RegInfo.dat")},
      {"upgrade", Path("RegInfo.dat")},
      {"downgrade", Path("RegInfo.dat")},
  };
  const RegisterLock program = RegisterLock::Take(Path("RegInfo.dat"));
  ASSERT_TRUE(program.Held());
  for (const std::vector<std::string>& arguments : commands) {
    SCOPED_TRACE(arguments[0]);
    const Outcome outcome = RunTool(arguments, Line(kTypedPassword));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("in use by another program"), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), sealed);
  EXPECT_FALSE(std::filesystem::exists(Path("out.ini")));
}

// The lock goes with the process that held it, however it ends: a
// companion killed while it waits for the password leaves the register
// whole and free. It takes the lock before it reads the password; looking
// at the lock too early takes it for a moment and sends the companion away,
// so a later look is tried with a new one.
TEST_F(VaultTool, AKilledCompanionLeavesTheRegisterFree) {
  const std::string sealed = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  bool held = false;
  for (int attempt = 1; attempt <= 5 && !held; ++attempt) {
    testing::StartedProgram holder(MOLVANE_VAULT_TOOL, {"titles", Path("RegInfo.dat")});
    std::this_thread::sleep_for(std::chrono::seconds(attempt));
    held = RegisterLock::Take(Path("RegInfo.dat")).State() == LockState::kHeldElsewhere;
    holder.Kill();
  }
  ASSERT_TRUE(held) << "the companion never took the lock";
  EXPECT_TRUE(RegisterLock::Take(Path("RegInfo.dat")).Held());
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), sealed);
}

// The plain register and the form of a sealed file, or nothing.
std::optional<OpenedVault> Opened(const std::string& file) {
  return OpenAnyVault(file, kPassword);
}

TEST_F(VaultTool, SealStrongWritesTheStrongFormThatOpenAndTitlesRead) {
  WriteWholeFile(Path("plain.ini"), kPlain);
  for (const char* options : {"--strong", "--force --strong"}) {
    SCOPED_TRACE(options);
    std::vector<std::string> arguments{"seal"};
    if (std::string_view(options).starts_with("--force")) arguments.push_back("--force");
    arguments.insert(arguments.end(), {"--strong", Path("plain.ini"), Path("RegInfo.dat")});
    const Outcome sealed = RunTool(arguments, Line(kTypedPassword));
    EXPECT_EQ(sealed.code, 0) << sealed.err;
    const std::optional<OpenedVault> opened = Opened(ReadWholeFile(Path("RegInfo.dat")));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->format, VaultFormat::kStrong);
    EXPECT_EQ(opened->plain, kPlain);
  }
  const Outcome listed = RunTool({"titles", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, kTitlesShown);
  const Outcome opened =
      RunTool({"open", Path("RegInfo.dat"), Path("back.ini")}, Line(kTypedPassword));
  EXPECT_EQ(opened.code, 0) << opened.err;
  EXPECT_EQ(ReadWholeFile(Path("back.ini")), kPlain);
  // A strong file is sealed already, as a legacy one is.
  const Outcome again =
      RunTool({"seal", Path("RegInfo.dat"), Path("twice.dat")}, Line(kTypedPassword));
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("sealed already"), std::string::npos) << again.err;
}

// Upgrade and then downgrade: each keeps the file it replaces as the newest
// backup, and the register comes back byte for byte as the legacy seal of
// the same plain text.
TEST_F(VaultTool, UpgradeThenDowngradeGivesTheSameRegisterBack) {
  const std::string legacy = SealVault(kPlain, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), legacy);

  const Outcome upgraded = RunTool({"upgrade", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(upgraded.code, 0) << upgraded.err;
  const std::string strong = ReadWholeFile(Path("RegInfo.dat"));
  ASSERT_TRUE(Opened(strong));
  EXPECT_EQ(Opened(strong)->format, VaultFormat::kStrong);
  EXPECT_EQ(Opened(strong)->plain, kPlain);
  EXPECT_EQ(ReadWholeFile(BackupPath(Path("RegInfo.dat"), 1)), legacy);

  const Outcome downgraded = RunTool({"downgrade", Path("RegInfo.dat")}, Line(kTypedPassword));
  EXPECT_EQ(downgraded.code, 0) << downgraded.err;
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), legacy);
  EXPECT_EQ(ReadWholeFile(BackupPath(Path("RegInfo.dat"), 1)), strong);
  EXPECT_EQ(ReadWholeFile(BackupPath(Path("RegInfo.dat"), 2)), legacy);
}

TEST_F(VaultTool, UpgradeAndDowngradeChangeNothingTheyCannotOpenOrNeedNot) {
  const std::string strong = SealStrongVault(kPlain, kPassword);
  const std::string legacy = SealVault(kPlain, kPassword);
  struct Case {
    const char* command;
    std::string file;
    std::string_view password;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"upgrade", legacy, "wrong", 1, "wrong password"},
      {"downgrade", strong, "wrong", 1, "wrong password"},
      {"upgrade", strong.substr(0, strong.size() - 1), kTypedPassword, 1, "damaged"},
      {"upgrade", kPlain, kTypedPassword, 1, "already a plain register"},
      {"upgrade", strong, kTypedPassword, 0, "strong form already"},
      {"downgrade", legacy, kTypedPassword, 0, "legacy form already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.says);
    WriteWholeFile(Path("RegInfo.dat"), c.file);
    const Outcome outcome = RunTool({c.command, Path("RegInfo.dat")}, Line(c.password));
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), c.file);
    EXPECT_FALSE(std::filesystem::exists(BackupPath(Path("RegInfo.dat"), 1)));
  }
}

}  // namespace
}  // namespace molvane
