// The remarks window opened from the main window's remarks box: what it
// shows, what "确定" writes back, and that the focus coming back from it
// opens nothing, however often it comes back.

#include "ui/remarks_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_names.h"
#include "ui/remarks_window_form.h"

namespace molvane {
namespace {

using testing::ProgramFixture;
using toolkit::HeadlessWindow;

constexpr std::string_view kOk = u8"按钮_确定"_gbk;

// The main window with its boxes enabled, the remarks box holding `stored`
// and editable (a new entry or an edit) or read-only (an entry viewed), as
// the workflow leaves them.
class RemarksWindowTest : public ::testing::Test {
 protected:
  // Each opening is a program of its own: one program holds the register.
  void Open(std::string_view stored, bool read_only) {
    fixture_.emplace();
    main_ = fixture_->LoadMainWindow();
    ASSERT_NE(main_, nullptr);
    for (std::string_view name : {kTitleBox, kSiteBox, kRemarksBox}) {
      toolkit::EditBox& box = main_->Edit(name);
      box.SetEnabled(true);
      box.SetReadOnly(read_only);
      box.SetBackground(read_only ? toolkit::kDefaultBackground : toolkit::kWhite);
    }
    main_->Edit(kRemarksBox).SetText(stored);
    ASSERT_TRUE(main_->Focus(kSiteBox));
  }

  [[nodiscard]] std::string Stored() { return main_->Edit(kRemarksBox).Text(); }
  [[nodiscard]] HeadlessWindow* LastRemarksWindow() const {
    return fixture_->toolkit.LastWindow(kRemarksWindowForm.name);
  }

  std::optional<ProgramFixture> fixture_;
  HeadlessWindow* main_ = nullptr;
};

struct Case {
  const char* name;
  std::string stored;  // the main window's box before
  bool read_only;
  std::string shown;   // the remarks window's box when it opens
  std::string typed;   // typed into it (after a select-all when `replace`)
  bool ok;             // "确定", else the close box
  std::string after;   // the main window's box afterwards
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// clang-format off
const Case kCases[] = {
  {"TwoTypedLinesComeBackOnOneLine",   "",              false, "",             "ab\r\ncd",   true,  "ab\\r\\ncd"},
  {"StoredEscapesShowAsLineBreaks",    "ab\\r\\ncd",     false, "ab\r\ncd",     "",           true,  "ab\\r\\ncd"},
  {"TypingGoesOnAfterTheLastLine",     "a\\r\\nb",       false, "a\r\nb",       "\r\nc",      true,  "a\\r\\nb\\r\\nc"},
  {"ALoneLineFeedIsALineBreakToo",     "",              false, "",             "ab\ncd",     true,  "ab\\r\\ncd"},
  {"ALoneCarriageReturnIsOneToo",      "",              false, "",             "ab\rcd",     true,  "ab\\r\\ncd"},
  {"MixedAndEmptyLines",               "",              false, "",             "a\r\n\r\nb\n\rc\r", true,
                                                                                 "a\\r\\n\\r\\nb\\r\\n\\r\\nc\\r\\n"},
  {"DoubleByteTextAroundTheBreaks",    "",              false, "",             u8"备注\r\n信息"_gbk, true,  u8"备注\\r\\n信息"_gbk},
  // A trail byte 5C is no backslash: 乗 is 81 5C in GBK, so 乗 followed by r, backslash, n
  // holds no escape.
  {"TrailByteBackslashIsNoEscape",     "\x81\x5Cr\\n",   false, "\x81\x5Cr\\n",  "",          true,  "\x81\x5Cr\\n"},
  {"ReadOnlyViewingWritesNothing",     "ab\\r\\ncd",     true,  "ab\r\ncd",     "zz",         true,  "ab\\r\\ncd"},
  {"CloseBoxWritesNothing",            "ab",            false, "ab",           "\r\nzz",     false, "ab"},
};
// clang-format on

class RemarksCaseTest : public RemarksWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RemarksCaseTest, ShowsDecodedAndWritesBackEncoded) {
  const Case& c = GetParam();
  Open(c.stored, c.read_only);
  bool ran = false;
  fixture_->toolkit.QueueModalScript([&](HeadlessWindow& remarks) {
    ran = true;
    EXPECT_FALSE(main_->CanTakeInput()) << "the main window must wait for the remarks window";
    EXPECT_EQ(remarks.Caption(), u8"备注信息："_gbk);
    const toolkit::EditBox& box = remarks.Edit(kRemarksBox);
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(box.ReadOnly(), c.read_only);
    EXPECT_EQ(box.Background(), main_->Edit(kRemarksBox).Background());
    EXPECT_EQ(remarks.Type(kRemarksBox, c.typed), !c.read_only);
    if (c.ok) {
      EXPECT_TRUE(remarks.Click(kOk));
    } else {
      EXPECT_TRUE(remarks.CloseBox());
    }
    EXPECT_FALSE(remarks.IsOpen());
  });
  ASSERT_TRUE(main_->Focus(kRemarksBox));
  EXPECT_TRUE(ran);
  EXPECT_EQ(Stored(), c.after);
  EXPECT_TRUE(main_->CanTakeInput());
}

INSTANTIATE_TEST_SUITE_P(Remarks, RemarksCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(RemarksWindowTest, LiteralEscapeTypedByTheUserOpensAsALineBreak) {
  Open("", false);
  fixture_->toolkit.QueueModalScript([](HeadlessWindow& remarks) {
    remarks.Type(kRemarksBox, "ab\\r\\ncd");
    remarks.Click(kOk);
  });
  fixture_->toolkit.QueueModalScript([](HeadlessWindow& remarks) {
    EXPECT_EQ(remarks.Edit(kRemarksBox).Text(), "ab\r\ncd");
    remarks.Click(kOk);
  });
  ASSERT_TRUE(main_->Focus(kRemarksBox));
  EXPECT_EQ(Stored(), "ab\\r\\ncd");
  ASSERT_TRUE(main_->Focus(kSiteBox));
  ASSERT_TRUE(main_->Focus(kRemarksBox));
  EXPECT_EQ(Stored(), "ab\\r\\ncd");
  EXPECT_EQ(fixture_->toolkit.UnusedAnswers(), 0u);
}

// Whatever closes the remarks window, the main window's focus leaves the
// remarks box for the next tab stop (here 按钮_新建项), so the focus that the toolkit, or later a
// window manager, gives back to the main window opens nothing. Only "确定"
// writes back. A new visit to the box opens the window again.
TEST_F(RemarksWindowTest, ClosedAnyWayItStaysClosedWhenTheMainWindowIsActiveAgain) {
  enum class Closed { ByOk, ByCloseBox, ByEscape };
  const struct {
    const char* name;
    Closed how;
    std::string after;
  } ways[] = {{"OK", Closed::ByOk, "x\\r\\ntyped"},
              {"close box", Closed::ByCloseBox, "x"},
              {"Esc", Closed::ByEscape, "x"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Open("x", false);
    HeadlessWindow* opened = nullptr;
    fixture_->toolkit.QueueModalScript([&](HeadlessWindow& remarks) {
      opened = &remarks;
      remarks.Type(kRemarksBox, "\r\ntyped");
      switch (way.how) {
        case Closed::ByOk:
          EXPECT_TRUE(remarks.Click(kOk));
          break;
        case Closed::ByCloseBox:
          EXPECT_TRUE(remarks.CloseBox());
          break;
        case Closed::ByEscape:
          EXPECT_TRUE(remarks.PressEscape());
          break;
      }
      EXPECT_FALSE(remarks.IsOpen());
    });
    ASSERT_TRUE(main_->Focus(kRemarksBox));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Stored(), way.after);
    EXPECT_EQ(main_->FocusedControl(), kNewButton);

    // A window manager activates the main window again, giving the focus
    // back to the control it remembers, more than once.
    EXPECT_TRUE(main_->Reactivate());
    EXPECT_TRUE(main_->Reactivate());
    EXPECT_EQ(LastRemarksWindow(), opened) << "a second remarks window was opened";
    EXPECT_EQ(main_->FocusedControl(), kNewButton);

    // The user comes back into the box: it opens again.
    fixture_->toolkit.QueueModalScript([](HeadlessWindow& remarks) { remarks.Click(kOk); });
    ASSERT_TRUE(main_->Focus(kRemarksBox));
    EXPECT_NE(LastRemarksWindow(), opened);
    EXPECT_EQ(fixture_->toolkit.UnusedAnswers(), 0u);
  }
}

// The focus goes on from the remarks box as Tab goes: to the first control
// after it in the form that can take it, round to the list and the boxes
// when every button is disabled, never back to the remarks box.
TEST_F(RemarksWindowTest, ClosingHandsTheFocusToTheNextEnabledTabStop) {
  const std::string_view buttons[] = {kNewButton, kEditButton, kDeleteButton, kTimeButton,
                                      kIpButton};
  const struct {
    const char* name;
    std::vector<std::string_view> enabled;  // of the buttons and the list
    std::string_view focused;
  } cases[] = {
      // clang-format off
      {"the first button",            {kNewButton, kEditButton, kTitleList}, kNewButton},
      {"a disabled button skipped",   {kEditButton, kIpButton, kTitleList},  kEditButton},
      {"the last button",             {kIpButton},                           kIpButton},
      {"round to the list",           {kTitleList},                          kTitleList},
      {"round to the first box",      {},                                    kTitleBox},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("x", false);
    for (std::string_view button : buttons) {
      main_->ButtonNamed(button).SetEnabled(std::ranges::count(c.enabled, button) > 0);
    }
    main_->List(kTitleList).SetEnabled(std::ranges::count(c.enabled, kTitleList) > 0);
    fixture_->toolkit.QueueModalScript([](HeadlessWindow& remarks) { remarks.PressEscape(); });
    ASSERT_TRUE(main_->Focus(kRemarksBox));
    EXPECT_EQ(main_->FocusedControl(), c.focused);
    EXPECT_EQ(fixture_->toolkit.UnusedAnswers(), 0u);
  }
}

TEST(RemarksEncoding, EveryLineBreakBecomesTheEscapeAndBack) {
  // clang-format off
  const struct { std::string shown, stored; } cases[] = {
    {"",               ""},
    {"plain",          "plain"},
    {"a\r\nb",         "a\\r\\nb"},
    {"a\nb",           "a\\r\\nb"},
    {"a\rb",           "a\\r\\nb"},
    {"\n\r",           "\\r\\n\\r\\n"},   // LF then CR are two breaks
    {"\r\n\r\n",       "\\r\\n\\r\\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeRemarks(c.shown), c.stored) << c.shown;
    EXPECT_EQ(EncodeRemarks(DecodeRemarks(c.stored)), c.stored) << c.stored;
  }
  EXPECT_EQ(DecodeRemarks("a\\r\\nb\\r\\n"), "a\r\nb\r\n");
  EXPECT_EQ(DecodeRemarks("a\\rb\\n"), "a\\rb\\n");  // half escapes stay as they are
}

}  // namespace
}  // namespace molvane
