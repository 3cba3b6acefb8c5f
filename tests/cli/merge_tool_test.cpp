// molvane-vault merge and conflicts, run as a user runs them: a register
// changed on two computers, the sync client's copy beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_runner.h"
#include "cli/vault_tool.h"
#include "platform/register_lock.h"
#include "store/sealed_backups.h"
#include "text/gbk_literal.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using testing::kPassword;
using testing::kTypedPassword;
using testing::Line;
using testing::Outcome;
using testing::ReadWholeFile;
using testing::RunTool;
using testing::VaultTool;
using testing::WriteWholeFile;

// The other computer's password, as typed (UTF-8) and as sealed (GBK).
constexpr std::string_view kOtherTyped = "\xE5\x8F\xA6 other";
constexpr std::string_view kOther = u8"另 other"_gbk;

const std::string kMail = u8"[网易邮箱]\r\n网址=mail.163.com\r\n密码=p\r\n"_gbk;
const std::string kMailChanged = u8"[网易邮箱]\r\n网址=mail.163.com\r\n密码=new\r\n"_gbk;
const std::string kShop = "[Shop]\r\n";
// kShop appended as an entry: a section of the eleven keys, empty here.
const std::string kShopAppended =
    u8"[Shop]\r\n网址=\r\n账号=\r\n密码=\r\n手机=\r\n邮箱=\r\n注册IP=\r\n注册邮箱=\r\n注册手机=\r\n"_gbk
    u8"注册地点=\r\n注册时间=\r\n备注信息=\r\n"_gbk;
const std::string kMailRenamed =
    u8"[网易邮箱 (2)]\r\n网址=mail.163.com\r\n账号=\r\n密码=new\r\n手机=\r\n邮箱=\r\n注册IP=\r\n"_gbk
    u8"注册邮箱=\r\n注册手机=\r\n注册地点=\r\n注册时间=\r\n备注信息=\r\n"_gbk;

// Every file of the folder and its bytes, the lock files left out.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testing::FsPath(folder))) {
    const std::string name = testing::PathText(entry.path().filename());
    if (!name.ends_with(".lock")) files[name] = ReadWholeFile(folder + "/" + name);
  }
  return files;
}

struct MergeCase {
  const char* name;
  std::string target;  // TARGET's plain register
  VaultFormat target_form;
  VaultFormat source_form;
  bool other_password;  // SOURCE sealed under the other computer's password
  bool rename;
  std::string source;
  std::string merged;  // TARGET's plain register afterwards
  std::string says;    // the summary
  std::string lists;   // a conflict's line; empty for none
};

TEST_F(VaultTool, MergeAddsTheCopysEntriesAndKeepsTheTargetsFormAndPassword) {
  // clang-format off
  const MergeCase cases[] = {
      {"Disjoint", kMail, VaultFormat::kLegacy, VaultFormat::kLegacy, false, false, kShop,
       kMail + kShopAppended, "1 added, 0 identical, 0 conflicting, 0 renamed", ""},
      {"Identical", kMail, VaultFormat::kLegacy, VaultFormat::kLegacy, false, false, kMail,
       kMail, "0 added, 1 identical, 0 conflicting, 0 renamed", ""},
      {"EmptySource", kMail, VaultFormat::kStrong, VaultFormat::kLegacy, true, false, "; nothing\r\n",
       kMail, "0 added, 0 identical, 0 conflicting, 0 renamed", ""},
      {"DifferingSkipped", kMail, VaultFormat::kLegacy, VaultFormat::kStrong, true, false,
       kMailChanged + kShop, kMail + kShopAppended,
       "1 added, 0 identical, 1 conflicting, 0 renamed",
       "conflict: \xE7\xBD\x91\xE6\x98\x93\xE9\x82\xAE\xE7\xAE\xB1: \xE5\xAF\x86\xE7\xA0\x81 differ; skipped"},
      {"DifferingRenamed", kMail, VaultFormat::kStrong, VaultFormat::kLegacy, true, true, kMailChanged,
       kMail + kMailRenamed, "1 added, 0 identical, 1 conflicting, 1 renamed",
       "differ; added as \xE7\xBD\x91\xE6\x98\x93\xE9\x82\xAE\xE7\xAE\xB1 (2)"},
      {"CaseOnlyTitle", kShop + kMail, VaultFormat::kStrong, VaultFormat::kStrong, false, false,
       "[shop]\r\n" + kMail, kShop + kMail, "0 added, 2 identical, 0 conflicting, 0 renamed", ""},
  };
  // clang-format on
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = SealVaultAs(c.target_form, c.target, kPassword);
    const std::string source =
        SealVaultAs(c.source_form, c.source, c.other_password ? kOther : kPassword);
    WriteWholeFile(Path("RegInfo.dat"), target);
    WriteWholeFile(Path("copy.dat"), source);
    std::filesystem::remove(testing::FsPath(BackupPath(Path("RegInfo.dat"), 1)));

    std::vector<std::string> arguments = {"merge", Path("RegInfo.dat"), Path("copy.dat")};
    if (c.rename) arguments.push_back("--rename");
    const Outcome merged = RunTool(
        arguments, Line(kTypedPassword) + Line(c.other_password ? kOtherTyped : kTypedPassword));
    EXPECT_EQ(merged.code, 0) << merged.err;
    EXPECT_EQ(merged.out, "");
    EXPECT_NE(merged.err.find(c.says), std::string::npos) << merged.err;
    EXPECT_EQ(merged.err.find("conflict:") != std::string::npos, !c.lists.empty()) << merged.err;
    if (!c.lists.empty()) {
      EXPECT_NE(merged.err.find(c.lists), std::string::npos) << merged.err;
    }
    // No password or other value is ever shown.
    EXPECT_EQ(merged.err.find("new"), std::string::npos) << merged.err;

    const std::optional<OpenedVault> opened =
        OpenAnyVault(ReadWholeFile(Path("RegInfo.dat")), kPassword);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->plain, c.merged);
    EXPECT_EQ(opened->format, c.target_form);
    EXPECT_EQ(ReadWholeFile(Path("copy.dat")), source);
    // A changed register was kept first; one left alone was not rewritten.
    if (c.merged == c.target) {
      EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat")), target);
      EXPECT_FALSE(std::filesystem::exists(testing::FsPath(BackupPath(Path("RegInfo.dat"), 1))));
    } else {
      EXPECT_EQ(ReadWholeFile(BackupPath(Path("RegInfo.dat"), 1)), target);
    }
  }
}

TEST_F(VaultTool, ARefusedMergeLeavesEveryFileAsItWas) {
  WriteWholeFile(Path("RegInfo.dat"), SealVaultAs(VaultFormat::kStrong, kMail, kPassword));
  WriteWholeFile(Path("copy.dat"), SealVaultAs(VaultFormat::kLegacy, kMailChanged + kShop, kOther));
  WriteWholeFile(Path("plain.dat"), kShop);
  WriteWholeFile(Path("empty.dat"), "");
  // A value ending in half a character cannot be appended as it is.
  WriteWholeFile(
      Path("odd.dat"),
      SealVaultAs(VaultFormat::kLegacy, u8"[Odd]\r\n网址=a"_gbk + std::string("\x81\r\n"), kOther));
  const std::string both = Line(kTypedPassword) + Line(kOtherTyped);
  struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string typed;
    int code;
    const char* says;
  };
  const Refusal refusals[] = {
      {"WrongTargetPassword",
       {"merge", Path("RegInfo.dat"), Path("copy.dat")},
       Line("wrong") + Line(kOtherTyped),
       1,
       "wrong password"},
      {"WrongSourcePassword",
       {"merge", Path("RegInfo.dat"), Path("copy.dat")},
       Line(kTypedPassword) + Line(kTypedPassword),
       1,
       "wrong password"},
      {"PlainSource", {"merge", Path("RegInfo.dat"), Path("plain.dat")}, both, 1, "is not sealed"},
      {"EmptySourceFile", {"merge", Path("RegInfo.dat"), Path("empty.dat")}, both, 1, "is empty"},
      {"MissingSource", {"merge", Path("RegInfo.dat"), Path("none.dat")}, both, 1, "cannot read"},
      {"MissingTarget", {"merge", Path("none.dat"), Path("copy.dat")}, both, 1, "cannot read"},
      {"UnappendableEntry",
       {"merge", Path("RegInfo.dat"), Path("odd.dat")},
       both,
       1,
       "nothing is merged"},
      {"SourceIsTarget",
       {"merge", Path("RegInfo.dat"), Path("RegInfo.dat")},
       both,
       2,
       "must not be one"},
      {"SourceIsTargetSpelledOtherwise",
       {"merge", Path("RegInfo.dat"), folder_.path() + "/./RegInfo.dat"},
       both,
       2,
       "must not be one"},
      {"NoSource", {"merge", Path("RegInfo.dat")}, both, 2, "usage"},
      {"RenameTwice",
       {"merge", "--rename", Path("RegInfo.dat"), Path("copy.dat"), "--rename"},
       both,
       2,
       "usage"},
  };
  const auto before = Snapshot(folder_.path());
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const Outcome outcome = RunTool(r.arguments, r.typed);
    EXPECT_EQ(outcome.code, r.code);
    EXPECT_NE(outcome.err.find(r.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Snapshot(folder_.path()), before);
  }
}

TEST_F(VaultTool, MergeStopsWhenAnotherProgramHoldsEitherRegister) {
  WriteWholeFile(Path("RegInfo.dat"), SealVaultAs(VaultFormat::kLegacy, kMail, kPassword));
  WriteWholeFile(Path("copy.dat"), SealVaultAs(VaultFormat::kLegacy, kShop, kPassword));
  const auto before = Snapshot(folder_.path());
  for (const char* held : {"RegInfo.dat", "copy.dat"}) {
    SCOPED_TRACE(held);
    const RegisterLock program = RegisterLock::Take(Path(held));
    ASSERT_TRUE(program.Held());
    const Outcome outcome = RunTool({"merge", Path("RegInfo.dat"), Path("copy.dat")},
                                    Line(kTypedPassword) + Line(kTypedPassword));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("in use by another program"), std::string::npos) << outcome.err;
    EXPECT_EQ(Snapshot(folder_.path()), before);
  }
}

TEST_F(VaultTool, ConflictsListsTheSyncClientsCopiesByNameAlone) {
  const Outcome none = RunTool({"conflicts", folder_.path()}, "");
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.out, "");

  // Copies that are no register at all: they are listed, never opened.
  for (const char* name : {"RegInfo.dat", "RegInfo.sync-conflict-20240501-093612-ABCDEFG.dat",
                           "RegInfo (Ann's conflicted copy 2024-05-01).dat", "RegInfo.dat.bak1",
                           "RegInfo-LAPTOP.dat"}) {
    WriteWholeFile(Path(name), "not a register");
  }
  const Outcome listed = RunTool({"conflicts", folder_.path()}, "");
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "RegInfo (Ann's conflicted copy 2024-05-01).dat\n"
            "RegInfo-LAPTOP.dat\n"
            "RegInfo.sync-conflict-20240501-093612-ABCDEFG.dat\n");
  EXPECT_EQ(listed.err, "");
  // No lock is taken: another program may hold the register meanwhile.
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(Path("RegInfo.dat.lock"))));

  const Outcome missing = RunTool({"conflicts", Path("none")}, "");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  EXPECT_EQ(RunTool({"conflicts", folder_.path(), folder_.path()}, "").code, 2);
}

}  // namespace
}  // namespace molvane
