#include "transfer/register_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/plain_register.h"
#include "store/profile_document.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

ImportedEntry Entry(std::string title, std::size_t line = 2, std::string site = "w") {
  ImportedEntry entry;
  entry.line = line;
  entry.title = std::move(title);
  entry.values = {site, "a", "p", u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"无"_gbk};
  return entry;
}

constexpr std::string_view kSection =
    u8"\r\n网址=w\r\n账号=a\r\n密码=p\r\n手机=无\r\n邮箱=无\r\n注册IP=未知\r\n注册邮箱=未知\r\n"_gbk
    u8"注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n备注信息=无\r\n"_gbk;

std::string Section(std::string_view title) {
  return std::string("[").append(title).append("]").append(kSection);
}

// New entries are appended as a Save appends them, however the register
// ends; what was there stays byte for byte.
TEST(RegisterImport, EntriesAreAppendedAsSectionsAfterWhateverTheRegisterHolds) {
  struct Start {
    const char* name;
    std::string plain;
    std::string joined;  // what comes between the old bytes and the new sections
  };
  const Start starts[] = {
      {"Nothing", "", ""},
      {"ByteOrderMarkOnly", "\xEF\xBB\xBF", ""},
      {"EndsWithALineEnd", u8"; note\r\n[old]\r\n网址=x\r\n"_gbk, ""},
      {"EndsOpen", u8"[old]\n网址=x"_gbk, "\r\n"},
  };
  const std::vector<ImportedEntry> entries = {Entry(u8"网易"_gbk), Entry("b]c"), Entry("[d")};
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    const ImportOutcome outcome = AddEntries(s.plain, entries, TakenTitle::kSkip);
    EXPECT_EQ(outcome.plain, s.plain + s.joined + Section(u8"网易"_gbk) + Section("b]c") + Section("[d"));
    EXPECT_EQ(outcome.added, 3u);
    const ProfileDocument document(outcome.plain);
    const auto titles = document.SectionNames();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(titles.end() - 3, titles.end()),
              (std::vector<std::string>{u8"网易"_gbk, "b]c", "[d"}));
    EXPECT_EQ(document.Value("[d", u8"备注信息"_gbk), u8"无"_gbk);
  }
}

TEST(RegisterImport, ATakenTitleIsSkippedAndTheRegistersEntryKept) {
  const std::string plain = u8"[Mail ]\r\n网址=old\r\n[QQ]\r\n网址=\r\n"_gbk;
  const std::vector<ImportedEntry> entries = {Entry("mail", 2, "new"), Entry(" qq", 3),
                                              Entry("Zeta", 4), Entry("ZETA", 5)};
  const ImportOutcome outcome = AddEntries(plain, entries, TakenTitle::kSkip);
  EXPECT_EQ(outcome.plain, plain + Section("Zeta"));
  EXPECT_EQ(outcome.added, 1u);
  EXPECT_EQ(outcome.skipped, 3u);
  EXPECT_EQ(outcome.renamed, 0u);
  EXPECT_EQ(outcome.notes, (std::vector<std::string>{
                               "line 2, mail: the title is taken: skipped",
                               "line 3,  qq: the title is taken: skipped",
                               "line 5, ZETA: the title is taken: skipped",
                           }));
}

TEST(RegisterImport, RenamingTakesTheFirstFreeNumberCountingEarlierImports) {
  const std::string plain = u8"[a]\r\n网址=1\r\n[A (2)]\r\n网址=1\r\n"_gbk;
  const std::vector<ImportedEntry> entries = {Entry("a", 2), Entry("A", 3), Entry("a (3)", 4),
                                              Entry("b", 5), Entry("b", 6)};
  const ImportOutcome outcome = AddEntries(plain, entries, TakenTitle::kRename);
  EXPECT_EQ(TitlesIn(outcome.plain), (std::vector<std::string>{"a", "A (2)", "a (3)", "A (4)",
                                                               "a (3) (2)", "b", "b (2)"}));
  EXPECT_EQ(outcome.added, 5u);
  EXPECT_EQ(outcome.renamed, 4u);
  EXPECT_EQ(outcome.skipped, 0u);
  EXPECT_EQ(outcome.notes[0], "line 2, a: the title is taken: added as a (3)");
}

TEST(RegisterImport, ChangesOfAddedEntriesAreNotedUnderTheirFinalTitle) {
  ImportedEntry changed = Entry("x", 7);
  changed.changes = {u8"密码: was empty, now 无"_gbk};
  ImportedEntry skipped = Entry("X", 9);
  skipped.changes = {u8"网址: was empty, now 无"_gbk};
  const ImportOutcome outcome =
      AddEntries(u8"[x]\r\n网址=1\r\n"_gbk, std::vector<ImportedEntry>{changed, skipped},
                 TakenTitle::kRename);
  EXPECT_EQ(outcome.changes, 2u);
  EXPECT_EQ(outcome.notes, (std::vector<std::string>{
                               "line 7, x: the title is taken: added as x (2)",
                               u8"line 7, x (2): 密码: was empty, now 无"_gbk,
                               "line 9, X: the title is taken: added as X (3)",
                               u8"line 9, X (3): 网址: was empty, now 无"_gbk,
                           }));
}

TEST(RegisterImport, NothingToAddLeavesTheRegisterAsItWas) {
  const std::string plain = std::string("\xEF\xBB\xBF") + u8"[a]\n网址=1"_gbk;
  const ImportOutcome outcome = AddEntries(plain, {}, TakenTitle::kSkip);
  EXPECT_EQ(outcome.plain, plain);
  EXPECT_EQ(outcome.added, 0u);
}

}  // namespace
}  // namespace molvane
