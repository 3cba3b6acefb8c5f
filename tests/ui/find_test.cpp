// Find and find next on the title list, driven as a user does: Ctrl+F and
// F3 in the list, and the right-click popup menu.

#include "ui/find.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_names.h"

namespace molvane {
namespace {

using testing::ProgramFixture;
using toolkit::kAlt;
using toolkit::kCtrl;
using toolkit::kKeyF;
using toolkit::kKeyF3;
using toolkit::kShift;
using toolkit::ShownDialog;

constexpr std::string_view kNotFound = u8"未找到符合条件的项目！"_gbk;

// The main window with these titles in its list, added as start-up adds them.
class FindTest : public ::testing::Test {
 protected:
  void Open(const std::vector<std::string>& titles) {
    window_ = fixture_.LoadMainWindow();
    ASSERT_NE(window_, nullptr);
    for (const std::string& title : titles) window_->List(kTitleList).AddItem(title);
  }

  toolkit::ListBox& List() { return window_->List(kTitleList); }
  bool FindNextEnabled() { return window_->Menu(kFindNextItem).Enabled(); }
  [[nodiscard]] int NotFoundMessages() const {
    int count = 0;
    for (const ShownDialog& shown : fixture_.toolkit.Dialogs()) {
      if (shown.kind == ShownDialog::Kind::Message && shown.text == kNotFound) ++count;
    }
    return count;
  }

  ProgramFixture fixture_;
  toolkit::HeadlessWindow* window_ = nullptr;
};

// One thing the user does, and what follows.
enum class Act {
  CtrlF,        // Ctrl+F in the list, confirming `text`
  CtrlFCancel,  // Ctrl+F in the list, cancelled
  MenuFind,     // the popup's 菜单_查找, confirming `text`
  F3,           // F3 in the list
  MenuNext,     // the popup's 菜单_查找下一个 (nothing happens while it is disabled)
  DeleteItem,   // the list loses item `index` (as a Delete does)
};

struct Step {
  Act act;
  std::string text;
  int index;           // DeleteItem: the item; otherwise unused
  int selection;       // the list's selection afterwards
  bool not_found;      // whether this step reported "未找到符合条件的项目！"
  bool next_enabled;   // 菜单_查找下一个 afterwards
};

struct Scenario {
  const char* name;
  std::vector<std::string> titles;
  std::vector<Step> steps;
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

// clang-format off
const Scenario kScenarios[] = {
  {"FindThenNextThenNextRunsOutWithoutWrapping", {"A1", "B", "A2"}, {
      {Act::CtrlF,    "A", 0,  0, false, true},
      {Act::F3,       "",  0,  2, false, true},
      {Act::F3,       "",  0,  2, true,  false},
      {Act::F3,       "",  0,  2, false, false},   // disabled: F3 does nothing
      {Act::MenuNext, "",  0,  2, false, false},
      {Act::CtrlF,    "A", 0,  0, false, true},    // only a new Find starts again
  }},
  {"TheMenuFindsAsTheKeysDo", {"A1", "B", "A2"}, {
      {Act::MenuFind, "A", 0,  0, false, true},
      {Act::MenuNext, "",  0,  2, false, true},
      {Act::MenuNext, "",  0,  2, true,  false},
  }},
  {"EmptySearchTextFindsTheFirstTitleThatIsNotEmpty", {"", "x", "y"}, {
      {Act::CtrlF,    "",  0,  1, false, true},
      {Act::F3,       "",  0,  2, false, true},
  }},
  {"EmptyListNeverFinds", {}, {
      {Act::CtrlF,    "x", 0, -1, true,  false},
      {Act::CtrlF,    "",  0, -1, true,  false},
      {Act::F3,       "",  0, -1, false, false},
  }},
  {"CaseMatters", {"ABC", "abc"}, {
      {Act::CtrlF,    "abc", 0, 1, false, true},
      {Act::F3,       "",    0, 1, true,  false},
      {Act::CtrlF,    "Bc",  0, 1, true,  false},
  }},
  // 中文 is D6 D0 CE C4; D0 CE is the trail of 中 and the lead of 文, and
  // also the character 形 standing on its own in the second title.
  {"NoMatchAcrossTheHalvesOfDoubleByteCharacters", {u8"中文"_gbk, u8"a形"_gbk}, {
      {Act::CtrlF,    "\xD0\xCE", 0, 1, false, true},
      {Act::CtrlF,    "\xC4",     0, 1, true,  false},
  }},
  {"CancelledFindKeepsTheSearchGoing", {"A1", "B", "A2"}, {
      {Act::CtrlF,       "A", 0, 0, false, true},
      {Act::CtrlFCancel, "",  0, 0, false, true},
      {Act::F3,          "",  0, 2, false, true},
  }},
  {"AMissKeepsTheLastHitsSelection", {"A1", "B"}, {
      {Act::CtrlF,    "B", 0, 1, false, true},
      {Act::CtrlF,    "Z", 0, 1, true,  false},
  }},
  // The stored index is not moved when items go: find next resumes from it.
  {"DeletingDownToTheNextIndexRunsOutAtOnce", {"B", "A1", "A2"}, {
      {Act::CtrlF,      "A", 0,  1, false, true},
      {Act::DeleteItem, "",  1, -1, false, true},
      {Act::DeleteItem, "",  0, -1, false, true},  // the list is now just A2
      {Act::F3,         "",  0, -1, true,  false},
  }},
  {"DeletingBelowTheNextIndexSkipsTheItemThatMovedUp", {"A1", "A2", "B", "A3"}, {
      {Act::CtrlF,      "A", 0,  0, false, true},
      {Act::DeleteItem, "",  0, -1, false, true},  // A2 moves up to index 0
      {Act::F3,         "",  0,  2, false, true},  // from index 1 on: B, A3
  }},
};
// clang-format on

class FindScenarioTest : public FindTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(FindScenarioTest, SelectsReportsAndKeepsTheMenuItemInStep) {
  const Scenario& scenario = GetParam();
  Open(scenario.titles);
  toolkit::HeadlessToolkit& tk = fixture_.toolkit;
  int step_number = 0;
  for (const Step& step : scenario.steps) {
    SCOPED_TRACE("step " + std::to_string(++step_number));
    const int messages_before = NotFoundMessages();
    switch (step.act) {
      case Act::CtrlF:
        tk.QueueInput(step.text);
        EXPECT_TRUE(window_->KeyDown(kTitleList, kKeyF, kCtrl));
        break;
      case Act::CtrlFCancel:
        tk.QueueInputCancel();
        EXPECT_TRUE(window_->KeyDown(kTitleList, kKeyF, kCtrl));
        break;
      case Act::MenuFind:
        tk.QueueInput(step.text);
        tk.QueueMenuChoice(std::string(kFindItem));
        EXPECT_TRUE(window_->RightButtonUp(kTitleList, 10, 10));
        break;
      case Act::F3:
        EXPECT_TRUE(window_->KeyDown(kTitleList, kKeyF3));
        break;
      case Act::MenuNext:
        tk.QueueMenuChoice(std::string(kFindNextItem));
        EXPECT_TRUE(window_->RightButtonUp(kTitleList, 10, 10));
        break;
      case Act::DeleteItem:
        List().DeleteItem(step.index);
        break;
    }
    EXPECT_EQ(List().Selection(), step.selection);
    EXPECT_EQ(NotFoundMessages() - messages_before, step.not_found ? 1 : 0);
    EXPECT_EQ(FindNextEnabled(), step.next_enabled);
    EXPECT_EQ(fixture_.app.find.Active, step.next_enabled);
  }
  EXPECT_EQ(tk.UnusedAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Find, FindScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(FindTest, AsksWithThePromptAndReportsAMissWithOkAlone) {
  Open({u8"甲"_gbk});
  fixture_.toolkit.QueueInput(u8"乙"_gbk);
  ASSERT_TRUE(window_->KeyDown(kTitleList, kKeyF, kCtrl));
  const auto& dialogs = fixture_.toolkit.Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].kind, ShownDialog::Kind::Input);
  EXPECT_EQ(dialogs[0].caption, u8"查找项目："_gbk);
  EXPECT_EQ(dialogs[0].text,
            u8"请输入欲查找的项目标题：\r\n注：支持模糊查找，返回第一个符合条件的项目"_gbk);
  EXPECT_EQ(dialogs[1].kind, ShownDialog::Kind::Message);
  EXPECT_EQ(dialogs[1].caption, u8"信息："_gbk);
  EXPECT_EQ(dialogs[1].text, kNotFound);
  EXPECT_EQ(dialogs[1].buttons, toolkit::MessageButtons::Ok);
}

// Only Ctrl alone with F finds; F3 finds next with any state but one that
// holds Ctrl alone. Titles A1, A2, A3 after a Find of A that selected A1.
TEST_F(FindTest, KeysActOnlyWithTheirShiftStates) {
  for (int shift = 0; shift <= kCtrl + kShift + kAlt; ++shift) {
    SCOPED_TRACE("shift state " + std::to_string(shift));
    ProgramFixture fixture;
    toolkit::HeadlessWindow* window = fixture.LoadMainWindow();
    ASSERT_NE(window, nullptr);
    toolkit::ListBox& list = window->List(kTitleList);
    for (const char* title : {"A1", "A2", "A3"}) list.AddItem(title);
    fixture.toolkit.QueueInput("A");
    ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF, kCtrl));
    ASSERT_EQ(list.Selection(), 0);

    ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF3, shift));
    EXPECT_EQ(list.Selection(), shift == kCtrl ? 0 : 1);
    // F with any other state, and another key with Ctrl, ask nothing (an
    // unanswered prompt would be cancelled and still be recorded).
    if (shift != kCtrl) {
      ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF, shift));
    }
    ASSERT_TRUE(window->KeyDown(kTitleList, 'G', kCtrl));
    EXPECT_EQ(fixture.toolkit.Dialogs().size(), 1u);
  }
}

TEST_F(FindTest, RightClickOpensThePopupBesideTheCursorWithFindNextFollowingTheSearch) {
  Open({"A1", "A2"});
  toolkit::HeadlessToolkit& tk = fixture_.toolkit;
  ASSERT_TRUE(window_->RightButtonUp(kTitleList, 40, 12, kShift));
  ASSERT_EQ(tk.Popups().size(), 1u);
  EXPECT_EQ(tk.Popups()[0].dx, 3);
  EXPECT_EQ(tk.Popups()[0].dy, 3);
  EXPECT_FALSE(FindNextEnabled());

  tk.QueueInput("A");
  ASSERT_TRUE(window_->KeyDown(kTitleList, kKeyF, kCtrl));
  // The popup sets the item from the search state, whatever it showed before.
  window_->Menu(kFindNextItem).SetEnabled(false);
  tk.QueueMenuChoice(std::string(kFindNextItem));
  ASSERT_TRUE(window_->RightButtonUp(kTitleList, 0, 0));
  ASSERT_EQ(tk.Popups().size(), 2u);
  EXPECT_EQ(tk.Popups()[1].chosen, kFindNextItem);
  EXPECT_EQ(List().Selection(), 1);

  // After the search runs out, the popup shows find next disabled again.
  tk.QueueMenuChoice(std::string(kFindNextItem));
  ASSERT_TRUE(window_->RightButtonUp(kTitleList, 0, 0));
  ASSERT_EQ(NotFoundMessages(), 1);
  window_->Menu(kFindNextItem).SetEnabled(true);
  tk.QueueMenuChoice(std::string(kFindNextItem));
  ASSERT_TRUE(window_->RightButtonUp(kTitleList, 0, 0));
  EXPECT_EQ(tk.Popups().back().chosen, "");
  EXPECT_FALSE(FindNextEnabled());
  EXPECT_EQ(NotFoundMessages(), 1);
}

// The keyboard's ways to the same menu: the Menu key with any modifiers,
// and F10 with Shift alone. The menu opens in the list, just below the
// selected row (rows of 16 pixels from the list's top at 5), or at the
// list's top when nothing is selected, and find next follows the search
// as with the right button.
TEST_F(FindTest, MenuKeyAndShiftF10OpenThePopupAtTheSelectedRow) {
  Open({"A1", "A2", "A3"});
  toolkit::HeadlessToolkit& tk = fixture_.toolkit;
  const struct {
    const char* name;
    int key, shift;
    int selection;  // -1: none
    bool opens;
    int y;
  } cases[] = {
      // clang-format off
      {"Menu key, nothing selected", toolkit::kKeyApps, 0,      -1, true,  5},
      {"Menu key, first row",        toolkit::kKeyApps, 0,       0, true,  5 + 16},
      {"Menu key with Ctrl",         toolkit::kKeyApps, kCtrl,   2, true,  5 + 3 * 16},
      {"Shift+F10",                  toolkit::kKeyF10,  kShift,  1, true,  5 + 2 * 16},
      {"F10 alone",                  toolkit::kKeyF10,  0,       1, false, 0},
      {"Ctrl+Shift+F10",             toolkit::kKeyF10,  kCtrl + kShift, 1, false, 0},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List().SetSelection(c.selection);
    const std::size_t before = tk.Popups().size();
    ASSERT_TRUE(window_->KeyDown(kTitleList, c.key, c.shift));
    ASSERT_EQ(tk.Popups().size(), before + (c.opens ? 1u : 0u));
    if (!c.opens) continue;
    EXPECT_FALSE(tk.Popups().back().at_cursor);
    EXPECT_EQ(tk.Popups().back().dx, 5 + 3);
    EXPECT_EQ(tk.Popups().back().dy, c.y);
  }

  // Chosen from the keyboard's menu, find next goes on with the search.
  tk.QueueInput("A");
  ASSERT_TRUE(window_->KeyDown(kTitleList, kKeyF, kCtrl));
  window_->Menu(kFindNextItem).SetEnabled(false);
  tk.QueueMenuChoice(std::string(kFindNextItem));
  ASSERT_TRUE(window_->KeyDown(kTitleList, toolkit::kKeyApps));
  EXPECT_EQ(tk.Popups().back().chosen, kFindNextItem);
  EXPECT_EQ(List().Selection(), 1);
}

// A hit is shown as the user's own selection of it is: the boxes show the
// found entry, so Delete deletes what the user sees. Entries 项目1 to 项目3,
// 项目1 viewed before the search.
TEST(FindHit, ShowsTheFoundEntrySoThatDeleteDeletesWhatIsShown) {
  for (const bool by_find_next : {false, true}) {
    SCOPED_TRACE(by_find_next ? "find next" : "find");
    ProgramFixture fixture;
    fixture.WriteSealedRegister(testing::PlainRegister(3));
    toolkit::HeadlessWindow* window = fixture.LoadMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->SelectItem(kTitleList, 0));

    fixture.toolkit.QueueInput(by_find_next ? u8"项目"_gbk : "3");
    ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF, kCtrl));
    if (by_find_next) {
      ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF3));
      ASSERT_TRUE(window->KeyDown(kTitleList, kKeyF3));
    }
    ASSERT_EQ(window->List(kTitleList).Selection(), 2);
    EXPECT_EQ(window->Edit(kTitleBox).Text(), u8"项目3"_gbk);
    EXPECT_EQ(window->Edit(kSiteBox).Text(), "https://site3.example/");
    EXPECT_EQ(window->Edit(kPasswordBox).Text(), "pw3");
    EXPECT_TRUE(window->Edit(kSiteBox).ReadOnly());
    EXPECT_TRUE(window->ButtonNamed(kEditButton).Enabled());

    fixture.toolkit.QueueMessageAnswer(toolkit::MessageAnswer::Ok);
    ASSERT_TRUE(window->Click(kDeleteButton));
    EXPECT_EQ(fixture.ReadRegister(), testing::PlainRegister(2));
  }
}

}  // namespace
}  // namespace molvane
