#include "transfer/register_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "store/record_store.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

EntryValues Values(std::string site, std::string password = "p") {
  return {std::move(site), "a",          std::move(password), u8"无"_gbk,
          u8"无"_gbk,      u8"未知"_gbk, u8"未知"_gbk,        u8"未知"_gbk,
          u8"未知"_gbk,    u8"未知"_gbk, u8"无"_gbk};
}

// A section as a Save writes it: the title, then the eleven keys in order.
std::string Section(std::string_view title, const EntryValues& values) {
  // Built by appending: GCC 12 at -O3 warns falsely about "literal" + text.
  std::string section = "[";
  section.append(title).append("]\r\n");
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i)
    section.append(kFieldKeys[i]).append("=").append(values[i]).append("\r\n");
  return section;
}

std::string Section(std::string_view title, std::string site = "w", std::string password = "p") {
  return Section(title, Values(std::move(site), std::move(password)));
}

const std::string kTarget = Section("Mail") + Section(u8"网银"_gbk, "b", "q");

struct Expected {
  std::size_t added, identical, renamed;
};

struct MergeCase {
  const char* name;
  std::string target;
  std::string source;
  TakenTitle taken;
  std::string merged;  // the whole register after the merge
  Expected counts;
  std::vector<MergeConflict> conflicts;
};

// clang-format off
const MergeCase kCases[] = {
    {"Disjoint", kTarget, Section("Shop") + Section(u8"云盘"_gbk, "c"), TakenTitle::kSkip,
     kTarget + Section("Shop") + Section(u8"云盘"_gbk, "c"), {2, 0, 0}, {}},
    {"IntoAnEmptyTarget", "", Section("Shop"), TakenTitle::kSkip, Section("Shop"), {1, 0, 0}, {}},
    {"Identical", kTarget, Section(u8"网银"_gbk, "b", "q") + Section("Mail"), TakenTitle::kRename,
     kTarget, {0, 2, 0}, {}},
    {"EmptySource", kTarget, "", TakenTitle::kRename, kTarget, {0, 0, 0}, {}},
    {"DifferingSkipped", kTarget, Section("Mail", "w", "new") + Section("Shop"), TakenTitle::kSkip,
     kTarget + Section("Shop"), {1, 0, 0}, {{"Mail", {u8"密码"_gbk}, ""}}},
    {"DifferingRenamed", kTarget, Section("Mail", "x", "new"), TakenTitle::kRename,
     kTarget + Section("Mail (2)", "x", "new"), {1, 0, 1}, {{"Mail", {u8"网址"_gbk, u8"密码"_gbk}, "Mail (2)"}}},
    // The register matches titles in any ASCII case and without blanks at the ends.
    {"CaseOnlyIdentical", kTarget, Section(" MAIL"), TakenTitle::kRename, kTarget, {0, 1, 0}, {}},
    {"CaseOnlyDiffering", kTarget, Section("mail", "x"), TakenTitle::kRename,
     kTarget + Section("mail (2)", "x"), {1, 0, 1}, {{"mail", {u8"网址"_gbk}, "mail (2)"}}},
    // A "Mail (2)" of the source keeps its title; the renamed conflict takes the next one.
    {"RenameLeavesTheSourcesOwnTitles", kTarget,
     Section("Mail", "x") + Section("Mail (2)", "y"), TakenTitle::kRename,
     kTarget + Section("Mail (2)", "y") + Section("Mail (3)", "x"), {2, 0, 1},
     {{"Mail", {u8"网址"_gbk}, "Mail (3)"}}},
    {"RenameSkipsTheTargetsTitles", kTarget + Section("Mail (2)", "z"), Section("Mail", "x"),
     TakenTitle::kRename, kTarget + Section("Mail (2)", "z") + Section("Mail (3)", "x"), {1, 0, 1},
     {{"Mail", {u8"网址"_gbk}, "Mail (3)"}}},
    // Of a title twice in the source the program reads the first section alone, and so does the merge.
    {"TwiceInTheSource", kTarget, Section("Shop") + Section("SHOP", "x"), TakenTitle::kRename,
     kTarget + Section("Shop"), {1, 1, 0}, {}},
    // A key the section lacks reads as empty, and is appended so.
    {"MissingKeys", kTarget, u8"[Mail]\r\n网址=w\r\n[Shop]\r\n网址=s\r\n"_gbk, TakenTitle::kSkip,
     kTarget + Section("Shop", EntryValues{"s"}), {1, 0, 0},
     {{"Mail", {u8"账号"_gbk, u8"密码"_gbk, u8"手机"_gbk, u8"邮箱"_gbk, u8"注册IP"_gbk,
                u8"注册邮箱"_gbk, u8"注册手机"_gbk, u8"注册地点"_gbk, u8"注册时间"_gbk,
                u8"备注信息"_gbk}, ""}}},
};
// clang-format on

TEST(RegisterMerge, AddsWhatTheTargetLacksAndListsEveryConflict) {
  for (const MergeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const MergeOutcome outcome = MergePlainRegisters(c.target, c.source, c.taken);
    EXPECT_TRUE(outcome.verified);
    EXPECT_EQ(outcome.plain, c.merged);
    EXPECT_EQ(outcome.added, c.counts.added);
    EXPECT_EQ(outcome.identical, c.counts.identical);
    EXPECT_EQ(outcome.renamed, c.counts.renamed);
    ASSERT_EQ(outcome.conflicts.size(), c.conflicts.size());
    for (std::size_t i = 0; i < c.conflicts.size(); ++i) {
      EXPECT_EQ(outcome.conflicts[i].title, c.conflicts[i].title);
      EXPECT_EQ(outcome.conflicts[i].fields, c.conflicts[i].fields);
      EXPECT_EQ(outcome.conflicts[i].added_as, c.conflicts[i].added_as);
    }
  }
}

// Comments, odd line ends and sections of the target stay byte for byte.
TEST(RegisterMerge, TheTargetsOwnBytesStay) {
  const std::string target = u8"; kept\n[Mail]\n网址=w\n\n[Old]\r\n网址=o"_gbk;
  const MergeOutcome outcome = MergePlainRegisters(target, Section("Shop"), TakenTitle::kSkip);
  EXPECT_TRUE(outcome.verified);
  EXPECT_EQ(outcome.plain, target + "\r\n" + Section("Shop"));
}

// A value the profile cannot append as it is (ending in a lone lead byte)
// would be lost or changed: the merge says so rather than hand it on.
TEST(RegisterMerge, AnEntryThatWouldNotReadBackFailsTheWholeMerge) {
  const std::string source = u8"[Shop]\r\n网址=s"_gbk + std::string("\x81");
  EXPECT_FALSE(MergePlainRegisters(kTarget, source, TakenTitle::kSkip).verified);
}

}  // namespace
}  // namespace molvane
