#include "transfer/import_source.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_codec.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

// Sources are UTF-8 files; literals here are GBK, as the program holds text.
std::string Utf8(std::string_view gbk) { return GbkToUtf8(gbk); }

constexpr std::string_view kOurHeader =
    u8"标题,网址,账号,密码,手机,邮箱,注册IP,注册邮箱,注册手机,注册地点,注册时间,备注信息\r\n"_gbk;
constexpr std::string_view kKeePassHeader =
    "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\",\"Icon\","
    "\"Last Modified\",\"Created\"\n";

EntryValues Values(std::initializer_list<std::string_view> values) {
  EntryValues out;
  std::size_t i = 0;
  for (const std::string_view v : values) out[i++] = v;
  return out;
}

// As KeePassXC 2.7 writes it: every field quoted, LF, no final line end.
TEST(ImportSource, AKeePassXcExportMapsFieldsToBoxesAndTheRestToRemarksLines) {
  const std::string csv = Utf8(
      std::string(kKeePassHeader) +
      u8"\"Passwords/网站/邮箱\",\"网易邮箱\",\"user,1\",\"他说\"\"你好\"\",世界\","_gbk
      u8"\"https://mail.163.com/\",\"第一行\n第二行, \"\"引号\"\"\",\"otpauth://totp/x\",\"0\","_gbk
      "\"2026-12-12T16:05:15Z\",\"2026-12-11T08:00:00Z\"\n"
      "\"Passwords\",\"empty pw\",\"bob\",\"\",\"\",\"\",\"\",\"12\",\"\",\"\"");
  const ImportSource source = ReadImportSource(csv);
  ASSERT_TRUE(source.ok()) << source.error;
  ASSERT_EQ(source.entries.size(), 2u);

  const ImportedEntry& mail = source.entries[0];
  EXPECT_EQ(mail.line, 2u);
  EXPECT_EQ(mail.title, u8"网易邮箱"_gbk);
  EXPECT_EQ(mail.values,
            Values({"https://mail.163.com/", "user,1", u8"他说\"你好\",世界"_gbk, u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk,
                    u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk,
                    u8"第一行\\r\\n第二行, \"引号\"\\r\\n分组：网站/邮箱\\r\\nTOTP：otpauth://totp/x"_gbk
                    u8"\\r\\n修改时间：2026-12-12T16:05:15Z\\r\\n创建时间：2026-12-11T08:00:00Z"_gbk}));
  EXPECT_TRUE(mail.changes.empty());

  const ImportedEntry& bare = source.entries[1];
  EXPECT_EQ(bare.line, 4u);
  EXPECT_EQ(bare.values, Values({u8"无"_gbk, "bob", u8"无"_gbk, u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk,
                                 u8"未知"_gbk, u8"无"_gbk}));
  EXPECT_EQ(bare.changes,
            (std::vector<std::string>{u8"网址: was empty, now 无"_gbk, u8"密码: was empty, now 无"_gbk}));
}

TEST(ImportSource, KeePassXcExportsBeforeVersionTwoSevenHaveSixColumns) {
  const ImportSource source = ReadImportSource(
      "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\r\n"
      "\"Root\",\"t\",\"u\",\"p\",\"w\",\"n\"\r\n");
  ASSERT_TRUE(source.ok()) << source.error;
  ASSERT_EQ(source.entries.size(), 1u);
  EXPECT_EQ(source.entries[0].values[10], "n");
}

TEST(ImportSource, OurOwnCsvFillsEmptyValuesAsASaveDoes) {
  const std::string csv = "\xEF\xBB\xBF" + Utf8(
      std::string(kOurHeader) +
      u8"网易,w,a,p,138,m@x,1.2.3.4,r@x,139,北京,2020-01-01,\"一\r\n二\n三\"\r\n"_gbk
      " \t ,w,a,p,,,,,,,,\r\n");
  const ImportSource source = ReadImportSource(csv);
  ASSERT_TRUE(source.ok()) << source.error;
  ASSERT_EQ(source.entries.size(), 2u);
  EXPECT_EQ(source.entries[0].title, u8"网易"_gbk);
  EXPECT_EQ(source.entries[0].values, Values({"w", "a", "p", "138", "m@x", "1.2.3.4", "r@x", "139",
                                              u8"北京"_gbk, "2020-01-01", u8"一\\r\\n二\\r\\n三"_gbk}));
  EXPECT_TRUE(source.entries[0].changes.empty());
  EXPECT_EQ(source.entries[1].title, u8"无标题"_gbk);
  EXPECT_EQ(source.entries[1].values,
            Values({"w", "a", "p", u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"无"_gbk}));
  EXPECT_EQ(source.entries[1].changes, (std::vector<std::string>{u8"标题: was blank, now 无标题"_gbk}));
}

// What the register cannot hold on a line is changed, and each change noted.
TEST(ImportSource, LineBreaksAndControlBytesOutsideTheRemarksBecomeBlanks) {
  const std::string csv = Utf8(std::string(kOurHeader) +
                               "\"a\r\nb\",\"w\nx\",a\tb,p\x01q\x7F,,,,,,,,\"r\rs\x1Bt\"\r\n");
  const ImportSource source = ReadImportSource(csv);
  ASSERT_TRUE(source.ok()) << source.error;
  ASSERT_EQ(source.entries.size(), 1u);
  const ImportedEntry& entry = source.entries[0];
  EXPECT_EQ(entry.title, "a b");
  EXPECT_EQ(entry.values[0], "w x");
  EXPECT_EQ(entry.values[1], "a\tb");
  EXPECT_EQ(entry.values[2], "p q ");
  EXPECT_EQ(entry.values[10], "r\\r\\ns t");
  EXPECT_EQ(entry.changes, (std::vector<std::string>{
                               u8"标题: line breaks became blanks"_gbk,
                               u8"网址: line breaks became blanks"_gbk,
                               u8"密码: control characters became blanks"_gbk,
                               u8"备注信息: control characters became blanks"_gbk,
                           }));
}

TEST(ImportSource, TextOutsideGbkIsKeptInItsGb18030Form) {
  const std::string key = "\xF0\x9F\x94\x91";  // U+1F511, no GBK character
  const ImportSource source =
      ReadImportSource(Utf8(std::string(kOurHeader)) + key + ",w,a,p" + key + ",,,,,,,,\r\n");
  ASSERT_TRUE(source.ok()) << source.error;
  ASSERT_EQ(source.entries.size(), 1u);
  EXPECT_EQ(source.entries[0].title, "\x94\x39\xE4\x37");
  EXPECT_EQ(GbkToUtf8(source.entries[0].values[2]), "p" + key);
}

TEST(ImportSource, FilesThatCannotBeReadWholeGiveNoEntries) {
  struct Refused {
    const char* name;
    std::string bytes;
    std::size_t line;
    const char* says;
  };
  const Refused cases[] = {
      {"Empty", "", 1, "no header"},
      {"UnknownHeader", "Title,Username,Password\r\nt,u,p\r\n", 1, "unknown header"},
      {"KeePassHeaderWithAnExtraColumn",
       "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\",\"TOTP\"\n", 1,
       "unknown header"},
      {"ShortRecord", Utf8(std::string(kOurHeader)) + "t,w,a,p,,,,,,,,\r\nu,w,a\r\n", 3,
       "3 fields where the header has 12"},
      {"UnclosedQuote", Utf8(std::string(kOurHeader)) + "t,\"w,a,p,,,,,,,,\r\n", 2, "never closed"},
      {"NotUtf8",
       Utf8(std::string(kOurHeader)) + "t,w,a,p,,,,,,,,\r\nu,w,a,p\xFF\xFE\xC3\x28,,,,,,,,\r\n", 3,
       "not UTF-8"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportSource source = ReadImportSource(c.bytes);
    EXPECT_FALSE(source.ok());
    EXPECT_TRUE(source.entries.empty());
    EXPECT_NE(source.error.find(c.says), std::string::npos) << source.error;
    EXPECT_EQ(source.error_line, c.line);
  }
}

}  // namespace
}  // namespace molvane
