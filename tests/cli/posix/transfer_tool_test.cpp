// molvane-vault's passwd, export and import, run as a user runs them, and
// against the real peer: KeePassXC's command-line tool makes the databases
// that are imported and reads the files that are exported.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_runner.h"
#include "cli/vault_tool.h"
#include "platform/temp_dir.h"
#include "store/plain_register.h"
#include "store/profile_document.h"
#include "store/record_store.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "transfer/csv_reader.h"
#include "vault/vault_cipher.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using testing::Outcome;
using testing::ReadWholeFile;
using testing::TempDir;
using testing::WriteWholeFile;

// Literals here are GBK, as the register holds text; terminals, command
// lines and the peer speak UTF-8.
std::string U8(std::string_view gbk) { return GbkToUtf8(gbk); }

const std::string kPassword = u8"口令 9"_gbk;  // GBK, as the register is sealed
const std::string kTyped = U8(kPassword) + "\n";
const std::string kPeerPassword = "peer secret";

// A register as Saves write it, all twelve fields filled, with what CSV and
// XML must quote or escape and line breaks in the remarks.
const std::string kRegister =
    u8"[网易邮箱, \"主\"]\r\n网址=https://mail.163.com/?a=1&b=<2>\r\n账号=user,名\r\n"_gbk
    u8"密码=他说\"你好\",世界'\r\n手机=138 0013 8000\r\n邮箱=a@163.com\r\n注册IP=1.2.3.4\r\n"_gbk
    u8"注册邮箱=r@x.cn\r\n注册手机=139\r\n注册地点=北京, 海淀\r\n"_gbk
    u8"注册时间=2020年1月2日 03:04:05\r\n"_gbk
    u8"备注信息=第一行\\r\\n第二行, \"引号\" & <b>\\r\\n\\r\\n第四行\r\n"_gbk
    u8"[QQ]\r\n网址=qq.com\r\n账号=10001\r\n密码=p;w=1\r\n手机=无\r\n邮箱=无\r\n注册IP=未知\r\n"_gbk
    u8"注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n备注信息=无\r\n"_gbk;

Outcome Vault(const std::vector<std::string>& arguments, std::string_view input) {
  return testing::RunTool(arguments, input);
}

Outcome Peer(const std::vector<std::string>& arguments, std::string_view input) {
  return testing::RunProgram(KEEPASSXC_CLI, arguments, input);
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder,
                                            const std::vector<std::string>& names) {
  std::map<std::string, std::string> files;
  for (const std::string& name : names) {
    struct stat info {};
    if (stat((folder + "/" + name).c_str(), &info) == 0) files[name] = ReadWholeFile(folder + "/" + name);
  }
  return files;
}

std::string PlainOf(const std::string& path, std::string_view password) {
  return OpenVault(ReadWholeFile(path), password);
}

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777u : 0u;
}

class TransferTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_STRNE(KEEPASSXC_CLI, "") << "keepassxc-cli is missing: run scripts/setup.sh";
  }

  std::string Path(std::string_view name) const { return folder_ / name; }

  TempDir folder_;
};

TEST_F(TransferTool, AKeePassXcDatabaseComesIntoANewRegisterWithEveryValue) {
  const std::string db = Path("peer.kdbx");
  const std::string pw = kPeerPassword + "\n";
  ASSERT_EQ(Peer({"db-create", "-q", "-p", "-t", "100", db}, pw + pw).code, 0);
  ASSERT_EQ(Peer({"mkdir", "-q", db, U8(u8"网站"_gbk)}, pw).code, 0);
  ASSERT_EQ(Peer({"mkdir", "-q", db, U8(u8"网站/邮箱"_gbk)}, pw).code, 0);
  const Outcome added = Peer({"add", "-q", "-u", U8(u8"user,名"_gbk), "--url", "https://mail.163.com/",
                              "--notes", U8(u8"第一行\n第二行, \"引号\"\n"_gbk), "-p", db,
                              U8(u8"网站/邮箱/网易邮箱"_gbk)},
                             pw + U8(u8"他说\"你好\",世界"_gbk) + "\n");
  ASSERT_EQ(added.code, 0) << added.err;
  ASSERT_EQ(Peer({"add", "-q", "-u", "bob", "-p", db, "empty password"}, pw + "\n").code, 0);
  const Outcome exported = Peer({"export", "-q", "-f", "csv", db}, pw);
  ASSERT_EQ(exported.code, 0) << exported.err;
  WriteWholeFile(Path("peer.csv"), exported.out);

  const Outcome imported =
      Vault({"import", Path("RegInfo.dat"), Path("peer.csv")}, kTyped + kTyped);
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_NE(imported.err.find("2 added, 0 skipped, 0 renamed, 2 changes reported"),
            std::string::npos)
      << imported.err;
  EXPECT_NE(imported.err.find("empty password: " + U8(u8"密码"_gbk) + ": was empty, now " + U8(u8"无"_gbk)),
            std::string::npos)
      << imported.err;

  // The peer's times, as its export gives them.
  std::map<std::string, std::pair<std::string, std::string>> times;
  for (const CsvRecord& record : ReadCsv(exported.out).records)
    times[Utf8ToGbk(record.fields[1])] = {record.fields[8], record.fields[9]};
  const auto stamps = [&](const std::string& title) {
    return u8"修改时间："_gbk + times[title].first + u8"\\r\\n创建时间："_gbk + times[title].second;
  };
  const ProfileDocument opened(PlainOf(Path("RegInfo.dat"), kPassword));
  // The peer exports a group's own entries before those of its subgroups.
  ASSERT_EQ(opened.SectionNames(), (std::vector<std::string>{"empty password", u8"网易邮箱"_gbk}));
  const EntryValues mail = {"https://mail.163.com/", u8"user,名"_gbk, u8"他说\"你好\",世界"_gbk, u8"无"_gbk, u8"无"_gbk,
                            u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk,
                            u8"第一行\\r\\n第二行, \"引号\"\\r\\n\\r\\n分组：网站/邮箱\\r\\n"_gbk +
                                stamps(u8"网易邮箱"_gbk)};
  const EntryValues bare = {u8"无"_gbk, "bob", u8"无"_gbk, u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk,
                            u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, stamps("empty password")};
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    SCOPED_TRACE(U8(kFieldKeys[i]));
    EXPECT_EQ(opened.Value(u8"网易邮箱"_gbk, kFieldKeys[i]), mail[i]);
    EXPECT_EQ(opened.Value("empty password", kFieldKeys[i]), bare[i]);
  }
  EXPECT_EQ(ModeOf(Path("RegInfo.dat")), 0600u);
}

TEST_F(TransferTool, ARegisterGoesIntoKeePassXcWithEveryValue) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kRegister, kPassword));
  const Outcome exported =
      Vault({"export", Path("RegInfo.dat"), Path("out.xml")}, kTyped);
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_NE(exported.err.find("not sealed"), std::string::npos) << exported.err;
  EXPECT_EQ(ModeOf(Path("out.xml")), 0600u);

  const std::string db = Path("peer.kdbx");
  const std::string pw = kPeerPassword + "\n";
  const Outcome imported = Peer({"import", "-q", "-p", Path("out.xml"), db}, pw + pw);
  ASSERT_EQ(imported.code, 0) << imported.err;
  struct Shown {
    const char* title;
    std::vector<std::pair<std::string, std::string>> fields;  // GBK
  };
  const Shown entries[] = {
      {u8"网易邮箱, \"主\""_gbk,
       {{"Title", u8"网易邮箱, \"主\""_gbk},
        {"UserName", u8"user,名"_gbk},
        {"Password", u8"他说\"你好\",世界'"_gbk},
        {"URL", "https://mail.163.com/?a=1&b=<2>"},
        {"Notes", u8"第一行\n第二行, \"引号\" & <b>\n\n第四行"_gbk},
        {u8"手机"_gbk, "138 0013 8000"},
        {u8"邮箱"_gbk, "a@163.com"},
        {u8"注册IP"_gbk, "1.2.3.4"},
        {u8"注册邮箱"_gbk, "r@x.cn"},
        {u8"注册手机"_gbk, "139"},
        {u8"注册地点"_gbk, u8"北京, 海淀"_gbk},
        {u8"注册时间"_gbk, u8"2020年1月2日 03:04:05"_gbk}}},
      {"QQ",
       {{"Title", "QQ"},
        {"UserName", "10001"},
        {"Password", "p;w=1"},
        {"URL", "qq.com"},
        {"Notes", u8"无"_gbk},
        {u8"手机"_gbk, u8"无"_gbk},
        {u8"注册时间"_gbk, u8"未知"_gbk}}},
  };
  for (const Shown& entry : entries) {
    SCOPED_TRACE(U8(entry.title));
    const Outcome shown = Peer({"show", "-q", "-s", "--all", db, U8(entry.title)}, pw);
    ASSERT_EQ(shown.code, 0) << shown.err;
    const std::string lines = "\n" + shown.out + "\n";
    for (const auto& [key, value] : entry.fields) {
      const std::string line =
          std::string("\n").append(U8(key)).append(": ").append(U8(value)).append("\n");
      EXPECT_NE(lines.find(line), std::string::npos) << U8(key) << " in\n" << shown.out;
    }
  }
}

// What the register holds comes back byte for byte through our own CSV.
TEST_F(TransferTool, OurOwnCsvCarriesARegisterByteForByte) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kRegister, kPassword));
  const Outcome exported = Vault({"export", Path("RegInfo.dat"), Path("out.csv")}, kTyped);
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(ModeOf(Path("out.csv")), 0600u);
  EXPECT_TRUE(ReadWholeFile(Path("out.csv")).starts_with("\xEF\xBB\xBF" + U8(u8"标题,网址,"_gbk)));

  const Outcome imported = Vault({"import", Path("new.dat"), Path("out.csv")}, kTyped + kTyped);
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(PlainOf(Path("new.dat"), kPassword), kRegister);
}

TEST_F(TransferTool, TheFormatFollowsTheOutputsNameUnlessGiven) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kRegister, kPassword));
  ASSERT_EQ(Vault({"export", Path("RegInfo.dat"), Path("a.XML")}, kTyped).code, 0);
  EXPECT_TRUE(ReadWholeFile(Path("a.XML")).starts_with("<?xml"));
  ASSERT_EQ(Vault({"export", Path("RegInfo.dat"), Path("b.txt"), "--format", "csv"}, kTyped).code,
            0);
  EXPECT_TRUE(ReadWholeFile(Path("b.txt")).starts_with("\xEF\xBB\xBF"));
  ASSERT_EQ(Vault({"export", "--format", "keepass-xml", Path("RegInfo.dat"), Path("c.csv")}, kTyped)
                .code,
            0);
  EXPECT_TRUE(ReadWholeFile(Path("c.csv")).starts_with("<?xml"));
  for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
           {"export", Path("RegInfo.dat"), Path("d.txt")},
           {"export", Path("RegInfo.dat"), Path("d.csv"), "--format", "json"},
           {"export", Path("RegInfo.dat"), Path("RegInfo.dat"), "--format", "csv"},
           {"import", Path("RegInfo.dat"), Path("RegInfo.dat")},
           {"import", Path("RegInfo.dat")},
           {"passwd"},
       }) {
    SCOPED_TRACE(::testing::PrintToString(usage));
    EXPECT_EQ(Vault(usage, kTyped).code, 2);
  }
}

TEST_F(TransferTool, ImportAddsToARegisterSkipsTakenTitlesAndKeepsABackup) {
  const std::string sealed = SealVault(kRegister, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  chmod(Path("RegInfo.dat").c_str(), 0640);
  WriteWholeFile(Path("more.csv"),
                 U8(u8"标题,网址,账号,密码,手机,邮箱,注册IP,注册邮箱,注册手机,注册地点,注册时间,"_gbk
                    u8"备注信息\r\nqq ,w,a,p,,,,,,,,\r\n新的,w,a,p,,,,,,,,\r\n"_gbk));
  const Outcome skipped = Vault({"import", Path("RegInfo.dat"), Path("more.csv")}, kTyped);
  ASSERT_EQ(skipped.code, 0) << skipped.err;
  EXPECT_NE(skipped.err.find("line 2, qq : the title is taken: skipped"), std::string::npos)
      << skipped.err;
  EXPECT_NE(skipped.err.find("1 added, 1 skipped, 0 renamed, 0 changes reported"),
            std::string::npos);
  const std::string after_first = ReadWholeFile(Path("RegInfo.dat"));
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat.bak1")), sealed);
  EXPECT_EQ(ModeOf(Path("RegInfo.dat")), 0640u);
  EXPECT_EQ(TitlesIn(PlainOf(Path("RegInfo.dat"), kPassword)),
            (std::vector<std::string>{u8"网易邮箱, \"主\""_gbk, "QQ", u8"新的"_gbk}));

  const Outcome renamed =
      Vault({"import", "--rename", Path("RegInfo.dat"), Path("more.csv")}, kTyped);
  ASSERT_EQ(renamed.code, 0) << renamed.err;
  EXPECT_NE(renamed.err.find("2 added, 0 skipped, 2 renamed, 0 changes reported"),
            std::string::npos)
      << renamed.err;
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat.bak1")), after_first);
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat.bak2")), sealed);
  EXPECT_EQ(TitlesIn(PlainOf(Path("RegInfo.dat"), kPassword)),
            (std::vector<std::string>{u8"网易邮箱, \"主\""_gbk, "QQ", u8"新的"_gbk, "qq  (2)", u8"新的 (2)"_gbk}));
}

// Nothing is written unless everything can be: hostile or broken sources,
// a wrong password and two different new passwords leave every byte.
TEST_F(TransferTool, RefusedImportsChangeNothing) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kRegister, kPassword));
  const std::string header =
      U8(u8"标题,网址,账号,密码,手机,邮箱,注册IP,注册邮箱,注册手机,注册地点,注册时间,备注信息\r\n"_gbk);
  WriteWholeFile(Path("zero.csv"), header + std::string("t,w,a,p\0,,,,,,,,\r\n", 18));
  WriteWholeFile(Path("not-utf8.csv"), header + "t,w,a,p\xFF\xFE\xC3\x28,,,,,,,,\r\n");
  WriteWholeFile(Path("unclosed.csv"), header + "t,w,a,p,,,,,,,,\r\nu,\"w,a,p,,,,,,,,\r\n");
  WriteWholeFile(Path("unknown.csv"), "Name,Login\r\nt,u\r\n");
  WriteWholeFile(Path("good.csv"), header + "t,w,a,p,,,,,,,,\r\n");
  ASSERT_EQ(Vault({"titles", Path("RegInfo.dat")}, kTyped).code, 0);  // the lock file is made
  const std::vector<std::string> names = {
      "RegInfo.dat", "RegInfo.dat.lock", "RegInfo.dat.bak1", "new.dat", "new.dat.bak1"};
  const auto before = Snapshot(folder_.path(), names);
  struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string typed;
    const char* says;
  };
  const Refusal refusals[] = {
      {"ZeroByte", {"import", Path("RegInfo.dat"), Path("zero.csv")}, kTyped, "line 2"},
      {"NotUtf8", {"import", Path("RegInfo.dat"), Path("not-utf8.csv")}, kTyped, "line 2"},
      {"UnclosedQuote", {"import", Path("RegInfo.dat"), Path("unclosed.csv")}, kTyped, "line 3"},
      {"UnknownHeader", {"import", Path("RegInfo.dat"), Path("unknown.csv")}, kTyped, "header"},
      {"MissingSource", {"import", Path("RegInfo.dat"), Path("none.csv")}, kTyped, "cannot read"},
      {"WrongPassword", {"import", Path("RegInfo.dat"), Path("good.csv")}, "wrong\n",
       "wrong password"},
      {"NewPasswordsDiffer", {"import", Path("new.dat"), Path("good.csv")}, kTyped + "other\n",
       "differ"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const Outcome outcome = Vault(r.arguments, r.typed);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find(r.says), std::string::npos) << outcome.err;
    EXPECT_EQ(Snapshot(folder_.path(), names), before);
  }
}

TEST_F(TransferTool, PasswdResealsUnderTheNewPasswordAndKeepsTheOldInABackup) {
  const std::string sealed = SealVault(kRegister, kPassword);
  WriteWholeFile(Path("RegInfo.dat"), sealed);
  ASSERT_EQ(Vault({"titles", Path("RegInfo.dat")}, kTyped).code, 0);  // the lock file is made
  const std::vector<std::string> names = {"RegInfo.dat", "RegInfo.dat.lock", "RegInfo.dat.bak1"};
  const auto before = Snapshot(folder_.path(), names);
  const std::string fresh = U8(u8"新口令"_gbk) + "\n";
  struct Refusal {
    const char* name;
    std::string typed;
    const char* says;
  };
  const Refusal refusals[] = {
      {"WrongCurrentPassword", "wrong\n" + fresh + fresh, "wrong password"},
      {"NewPasswordsDiffer", kTyped + fresh + "other\n", "differ"},
      {"SecondNewPasswordMissing", kTyped + fresh, "differ"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const Outcome outcome = Vault({"passwd", Path("RegInfo.dat")}, r.typed);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find(r.says), std::string::npos) << outcome.err;
    EXPECT_EQ(Snapshot(folder_.path(), names), before);
  }

  const Outcome changed = Vault({"passwd", Path("RegInfo.dat")}, kTyped + fresh + fresh);
  ASSERT_EQ(changed.code, 0) << changed.err;
  EXPECT_EQ(PlainOf(Path("RegInfo.dat"), u8"新口令"_gbk), kRegister);
  EXPECT_NE(PlainOf(Path("RegInfo.dat"), kPassword), kRegister);
  EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat.bak1")), sealed);
  EXPECT_EQ(PlainOf(Path("RegInfo.dat.bak1"), kPassword), kRegister);
}

// passwd and import seal the register again in the form it was in, and
// export reads either; a register that import makes is legacy.
TEST_F(TransferTool, PasswdExportAndImportKeepTheRegistersSealedForm) {
  const std::string fresh = U8(u8"新口令"_gbk) + "\n";
  const auto opened = [&](const std::string& name, std::string_view password) {
    return OpenAnyVault(ReadWholeFile(Path(name)), password);
  };
  for (const VaultFormat form : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    SCOPED_TRACE(form == VaultFormat::kStrong ? "strong" : "legacy");
    const std::string sealed = SealVaultAs(form, kRegister, kPassword);
    WriteWholeFile(Path("RegInfo.dat"), sealed);

    const Outcome changed = Vault({"passwd", Path("RegInfo.dat")}, kTyped + fresh + fresh);
    ASSERT_EQ(changed.code, 0) << changed.err;
    std::optional<OpenedVault> after = opened("RegInfo.dat", u8"新口令"_gbk);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->format, form);
    EXPECT_EQ(after->plain, kRegister);
    EXPECT_EQ(ReadWholeFile(Path("RegInfo.dat.bak1")), sealed);

    const Outcome exported = Vault({"export", Path("RegInfo.dat"), Path("out.csv")}, fresh);
    ASSERT_EQ(exported.code, 0) << exported.err;
    const Outcome imported =
        Vault({"import", "--rename", Path("RegInfo.dat"), Path("out.csv")}, fresh);
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_NE(imported.err.find("2 added, 0 skipped, 2 renamed"), std::string::npos)
        << imported.err;
    after = opened("RegInfo.dat", u8"新口令"_gbk);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->format, form);
    EXPECT_EQ(TitlesIn(after->plain),
              (std::vector<std::string>{u8"网易邮箱, \"主\""_gbk, "QQ", u8"网易邮箱, \"主\" (2)"_gbk, "QQ (2)"}));

    std::filesystem::remove(Path("new.dat"));
    const Outcome made = Vault({"import", Path("new.dat"), Path("out.csv")}, kTyped + kTyped);
    ASSERT_EQ(made.code, 0) << made.err;
    const std::optional<OpenedVault> created = opened("new.dat", kPassword);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->format, VaultFormat::kLegacy);
    EXPECT_EQ(created->plain, kRegister);
  }
}

}  // namespace
}  // namespace molvane
