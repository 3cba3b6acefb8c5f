// The real program under X: Ctrl+F in the title list finds a title, and the
// remarks box opens the remarks window once per visit.

#include <chrono>
#include <filesystem>
#include <string>

#include "gui/main_window_input.h"
#include "gui/vault_prompts.h"
#include "text/gbk_literal.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

std::string Entry(std::string_view title) {
  const std::string t(title);
  return "[" + t + u8"]\r\n网址=https://"_gbk + t + u8".example/\r\n账号=u\r\n密码=p\r\n备注信息=a\\r\\nb\r\n"_gbk;
}

const std::string kRegister = Entry("alpha") + Entry("beta") + Entry("gamma");
const std::string kPassword = "remarks-9";

class FindRemarksGuiTest : public GuiTest {
 protected:
  // Starts the program on the three entries sealed under kPassword, unlocks
  // them and selects the first title, which gives the list the focus and
  // shows the entry read-only.
  WindowId StartAndSelectFirst(ChildProgram& program) {
    const auto window = StartUnlocked(program, x11, kRegister, kPassword,
                                      Utf8(u8"Molvane 3个项目"));
    if (!window) return 0;
    x11.Focus(*window);
    ClickFirstTitle(x11, *window);
    return *window;
  }
};

// The found title becomes the list's selection and its entry is shown:
// Delete then removes that entry, not the first one viewed before.
TEST_F(FindRemarksGuiTest, CtrlFInTheListFindsATitle) {
  ChildProgram program(kProgram);
  const WindowId window = StartAndSelectFirst(program);
  ASSERT_NE(window, 0u);

  x11.PressKey("f", kControlKey);
  const auto prompt = x11.WaitForWindow(Utf8(u8"查找项目："));
  ASSERT_TRUE(prompt) << "Ctrl+F opened no find prompt";
  x11.Focus(*prompt);
  x11.TypeText("amm");
  x11.PressKey("Return");
  ASSERT_TRUE(x11.WaitUntilGone(*prompt));
  EXPECT_FALSE(x11.WaitForWindow(Utf8(u8"信息："), 500ms)) << "the title was not found";

  x11.Focus(window);
  ClickControl(x11, window, kDeleteButton);
  AnswerMessageWithEnter(x11);  // the confirmation
  AnswerMessageWithEnter(x11);  // "删除成功！"
  EXPECT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 2个项目")));
  const std::string left = Entry("alpha") + Entry("beta");
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), left);

  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(), 0);
  ExpectSealed(program, left, kPassword);
}

// How the user closes the remarks window.
enum class Closed { ByOkClick, ByEscape, ByCloseBox };

// However the remarks window closes, it stays closed: neither the toolkit
// nor a window manager, giving the focus back to the main window, opens it
// again. The main window then still takes the user's input.
TEST_F(FindRemarksGuiTest, RemarksWindowClosesForGood) {
  ChildProgram program(kProgram);
  const WindowId window = StartAndSelectFirst(program);
  ASSERT_NE(window, 0u);

  const struct {
    const char* name;
    Closed how;
    std::chrono::milliseconds watched;
  } ways[] = {{"OK clicked", Closed::ByOkClick, 5s},
              {"Esc", Closed::ByEscape, 2s},
              {"close box", Closed::ByCloseBox, 2s}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ClickControl(x11, window, kSiteBox);  // from another box into the remarks box
    ClickControl(x11, window, kRemarksBox);
    const auto remarks = x11.WaitForWindow(Utf8(u8"备注信息："));
    ASSERT_TRUE(remarks) << "clicking the remarks box opened no remarks window";
    EXPECT_NE(*remarks, window);
    switch (way.how) {
      case Closed::ByOkClick:
        x11.Click(*remarks, 112 + 28, 147 + 10);  // 按钮_确定
        break;
      case Closed::ByEscape:
        x11.Focus(*remarks);
        x11.PressKey("Escape");
        break;
      case Closed::ByCloseBox:
        x11.RequestClose(*remarks);
        break;
    }
    ASSERT_TRUE(x11.WaitUntilGone(*remarks));
    EXPECT_FALSE(x11.WaitForWindow(Utf8(u8"备注信息："), way.watched))
        << "the remarks window opened again";
  }

  // Closing it wrote nothing, and the program still answers.
  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(), 0);
  ExpectSealed(program, kRegister, kPassword);
}

// Tab goes from the list through the twelve boxes; the remarks box opens
// the remarks window, and once that closes the focus is on 按钮_新建项, so
// two more Tabs reach 按钮_删除项, which Space presses: it asks whether to
// delete, and Esc answers no.
TEST_F(FindRemarksGuiTest, TabReachesTheButtonsThroughTheRemarksWindow) {
  ChildProgram program(kProgram);
  const WindowId window = StartAndSelectFirst(program);
  ASSERT_NE(window, 0u);

  for (int box = 0; box < 12; ++box) x11.PressKey("Tab");
  const auto remarks = x11.WaitForWindow(Utf8(u8"备注信息："));
  ASSERT_TRUE(remarks) << "the twelfth Tab did not reach the remarks box";
  x11.Focus(*remarks);
  x11.PressKey("Escape");
  ASSERT_TRUE(x11.WaitUntilGone(*remarks));

  x11.Focus(window);
  x11.PressKey("Tab");
  x11.PressKey("Tab");
  x11.PressKey("space");
  const auto question = x11.WaitForWindow(Utf8(u8"信息："));
  ASSERT_TRUE(question) << "Space did not press the delete button";
  x11.Focus(*question);
  x11.PressKey("Escape");
  ASSERT_TRUE(x11.WaitUntilGone(*question));
  EXPECT_FALSE(x11.WaitForWindow(Utf8(u8"备注信息："), 1s)) << "the remarks window opened again";

  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(), 0);
  ExpectSealed(program, kRegister, kPassword);
}

// Shift+F10 and the Menu key open the list's popup menu, whose first item
// (查找) Down and Return then choose: the find prompt opens.
TEST_F(FindRemarksGuiTest, ShiftF10AndTheMenuKeyOpenTheListsMenu) {
  ChildProgram program(kProgram);
  const WindowId window = StartAndSelectFirst(program);
  ASSERT_NE(window, 0u);
  const struct {
    const char* key;
    unsigned modifiers;
  } keys[] = {{"F10", kShiftKey}, {"Menu", 0}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.key);
    // A click on the first title gives the list the focus again, which a
    // closed prompt does not hand back on a display without a window manager.
    x11.Focus(window);
    ClickFirstTitle(x11, window);
    x11.PressKey(key.key, key.modifiers);
    x11.PressKey("Down");
    x11.PressKey("Return");
    const auto prompt = x11.WaitForWindow(Utf8(u8"查找项目："));
    ASSERT_TRUE(prompt) << "the key opened no menu";
    x11.RequestClose(*prompt);
    ASSERT_TRUE(x11.WaitUntilGone(*prompt));
  }
  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace
}  // namespace molvane::gui_test
