#include "transfer/register_export.h"

#include <gtest/gtest.h>

#include <string>

#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "transfer/import_source.h"
#include "transfer/register_import.h"

namespace molvane {
namespace {

// A register as Saves write it, every field filled, with the text that CSV
// and XML must quote or escape.
const std::string kRegister =
    u8"[网易, \"邮箱\"]\r\n网址=https://mail.163.com/?a=1&b=2\r\n账号=user,1\r\n"_gbk
    u8"密码=他说\"你好\",世界\r\n手机=138 0000\r\n邮箱=a@b.cn\r\n注册IP=1.2.3.4\r\n"_gbk
    u8"注册邮箱=<r@x>\r\n注册手机='139'\r\n注册地点=北京\r\n注册时间=2020-01-02 03:04:05\r\n"_gbk
    u8"备注信息=第一行\\r\\n第二行, \"引号\"\\r\\n\r\n"_gbk
    u8"[QQ]\r\n网址=qq.com\r\n账号=q\r\n密码=p\r\n手机=无\r\n邮箱=无\r\n注册IP=未知\r\n"_gbk
    u8"注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n备注信息=无\r\n"_gbk;

TEST(RegisterExport, CsvHasAHeaderAndOneRecordPerEntryWithRealLineBreaksInTheRemarks) {
  const std::string csv = ExportCsv(EntriesIn(u8"[t]\r\n网址=w\r\n备注信息=a\\r\\nb\r\n[u]\r\n"_gbk));
  EXPECT_EQ(csv, "\xEF\xBB\xBF" + GbkToUtf8(
                           u8"标题,网址,账号,密码,手机,邮箱,注册IP,注册邮箱,注册手机,注册地点,"_gbk
                           u8"注册时间,备注信息\r\n"_gbk
                           "t,w,,,,,,,,,,\"a\r\nb\"\r\n"
                           "u,,,,,,,,,,,\r\n"));
}

// What a register holds comes back byte for byte through our own CSV.
TEST(RegisterExport, ExportingThenImportingIntoANewRegisterGivesTheSameBytes) {
  const ImportSource source = ReadImportSource(ExportCsv(EntriesIn(kRegister)));
  ASSERT_TRUE(source.ok()) << source.error;
  const ImportOutcome outcome = AddEntries("", source.entries, TakenTitle::kSkip);
  EXPECT_EQ(outcome.plain, kRegister);
  EXPECT_EQ(outcome.changes, 0u);
}

TEST(RegisterExport, XmlHoldsEveryFieldAndReportsWhatItHadToBlank) {
  KeePassUuid next{};
  const auto counter = [&next] {
    ++next[15];
    return next;
  };
  const XmlExport out = ExportKeePassXml(
      EntriesIn(u8"[t\x01]\r\n网址=w&\r\n账号=a\r\n密码=p\x02\r\n注册IP=ip\r\n备注信息=x\\r\\ny\r\n"_gbk),
      counter);
  EXPECT_EQ(out.notes, (std::vector<std::string>{"t\x01: Title: control characters became blanks",
                                                 "t\x01: Password: control characters became blanks"}));
  const std::string expected_entry = GbkToUtf8(
      "\t\t\t<Entry>\n"
      "\t\t\t\t<UUID>AAAAAAAAAAAAAAAAAAAAAg==</UUID>\n"
      "\t\t\t\t<String><Key>Title</Key><Value>t </Value></String>\n"
      "\t\t\t\t<String><Key>UserName</Key><Value>a</Value></String>\n"
      "\t\t\t\t<String><Key>Password</Key><Value ProtectInMemory=\"True\">p </Value></String>\n"
      "\t\t\t\t<String><Key>URL</Key><Value>w&amp;</Value></String>\n"
      "\t\t\t\t<String><Key>Notes</Key><Value>x\ny</Value></String>\n"
      u8"\t\t\t\t<String><Key>手机</Key><Value></Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>邮箱</Key><Value></Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>注册IP</Key><Value>ip</Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>注册邮箱</Key><Value></Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>注册手机</Key><Value></Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>注册地点</Key><Value></Value></String>\n"_gbk
      u8"\t\t\t\t<String><Key>注册时间</Key><Value></Value></String>\n"_gbk
      "\t\t\t</Entry>\n");
  EXPECT_NE(out.xml.find(expected_entry), std::string::npos) << out.xml;
  EXPECT_NE(out.xml.find("<UUID>AAAAAAAAAAAAAAAAAAAAAQ==</UUID>\n\t\t\t<Name>Molvane</Name>"),
            std::string::npos);
}

TEST(RegisterExport, RandomUuidsAreVersionFourAndDiffer) {
  const KeePassUuid a = RandomUuid();
  const KeePassUuid b = RandomUuid();
  EXPECT_NE(a, b);
  EXPECT_EQ(a[6] >> 4, 4);
  EXPECT_EQ(a[8] >> 6, 2);
}

}  // namespace
}  // namespace molvane
