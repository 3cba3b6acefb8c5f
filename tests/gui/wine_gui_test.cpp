// The Windows program under Wine, driven through X11 like the Linux one:
// Wine's windows are X windows with UTF-8 captions, and their X window is
// the client area. A window manager runs on the display (scripts/
// test-windows-gui.sh starts one), so the windows have their frames.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/main_window_input.h"
#include "gui/vault_prompts.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_WINDOWS_PROGRAM;
const std::vector<std::string> kWine = {"wine"};
// Starting Wine's first program in the prefix takes a while.
constexpr auto kStartTimeout = 60s;

std::string Entry(std::string_view title) {
  const std::string t(title);
  return "[" + t + "]\r\n网址=https://" + t + ".example/\r\n账号=u\r\n密码=p\r\n备注信息=a\\r\\nb\r\n";
}

const std::string kRegister = Entry("alpha") + Entry("beta");
const std::string kPassword = "wine-pass";

class WineGuiTest : public GuiTest {
 protected:
  // Starts the program on kRegister sealed under kPassword and answers the
  // start-up prompt; gives the main window once both entries are listed.
  WindowId StartUnlocked(ChildProgram& program) {
    program.WriteFile("RegInfo.dat", SealVault(kRegister, kPassword));
    EXPECT_TRUE(program.Start());
    const auto prompt = x11.WaitForWindow(kUnlockPromptCaption, kStartTimeout);
    if (!prompt) {
      ADD_FAILURE() << "no prompt for the register's password";
      return 0;
    }
    x11.Focus(*prompt);
    x11.TypeText(kPassword);
    x11.PressKey("Return");
    EXPECT_TRUE(x11.WaitUntilGone(*prompt));
    const auto window = x11.WaitForWindow(Utf8(u8"Molvane 2个项目"));
    EXPECT_TRUE(window) << "the register was not opened";
    return window.value_or(0);
  }

  // Where a screenshot goes, when MOLVANE_SCREENSHOTS names a folder.
  void Screenshot(std::string_view name) {
    if (const char* folder = std::getenv("MOLVANE_SCREENSHOTS")) {
      EXPECT_TRUE(x11.Screenshot(std::filesystem::path(folder) / name));
    }
  }
};

TEST_F(WineGuiTest, OpensASealedRegisterAfterItsPromptAndSealsItAgainOnClose) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  // The client area of the 322 x 366 window, centred on the screen.
  const Geometry client = x11.GeometryOf(window);
  const Geometry screen = x11.Screen();
  EXPECT_LT(client.width, 322);
  EXPECT_GT(client.width, 300);
  EXPECT_LT(client.height, 366);
  EXPECT_GT(client.height, 320);
  EXPECT_NEAR(client.x + client.width / 2, screen.width / 2, 3);
  Screenshot("molvane-wine.png");

  // The password is held: the close seals without asking.
  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
  ExpectSealed(program, kRegister, kPassword);
}

TEST_F(WineGuiTest, ANewEntryIsSavedAndReadBackFromTheSealedFile) {
  {
    ChildProgram program(kProgram, kWine);
    ASSERT_TRUE(program.Start());
    const auto window = x11.WaitForWindow("Molvane", kStartTimeout);
    ASSERT_TRUE(window) << "no window captioned Molvane";
    x11.Focus(*window);
    TypeNewEntry(x11, *window, "Shop", "shop.example", "carol", "secret");
    ClickControl(x11, *window, kEditButton);
    EXPECT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 1个项目")));
    // No password is held: the close asks for one to seal under.
    x11.RequestClose(*window);
    const auto prompt = x11.WaitForWindow(kSetPasswordPromptCaption);
    ASSERT_TRUE(prompt) << "no prompt for a new password";
    x11.Focus(*prompt);
    x11.TypeText("shop-pass");
    x11.PressKey("Return");
    // A new password is asked for twice when the program confirms it.
    if (const auto again = x11.WaitForWindow(kSetPasswordPromptCaption, 3s)) {
      x11.Focus(*again);
      x11.TypeText("shop-pass");
      x11.PressKey("Return");
    }
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
    ExpectSealed(program,
                 "[Shop]\r\n网址=shop.example\r\n账号=carol\r\n密码=secret\r\n手机=无\r\n邮箱=无\r\n"
                 "注册IP=未知\r\n注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n"
                 "备注信息=无\r\n",
                 "shop-pass");
  }
}

TEST_F(WineGuiTest, TheRemarksWindowClosesForGoodOnItsOkButtonClickedWithTheMouse) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  x11.Click(window, 40, 12);  // the first title
  ClickControl(x11, window, kRemarksBox);
  const auto remarks = x11.WaitForWindow(Utf8(u8"备注信息："));
  ASSERT_TRUE(remarks) << "clicking the remarks box opened no remarks window";
  Screenshot("molvane-wine-remarks.png");
  // Wine draws a tool window's narrow frame itself, so its X window is the
  // whole 289 x 195 window: the button's centre lies 3 pixels (the left
  // border) further right and 18 pixels (the bottom border and the 15
  // pixels below the centre) above the bottom.
  const Geometry place = x11.GeometryOf(*remarks);
  ASSERT_EQ(place.height, 195) << "the remarks window's X window is not the whole window";
  x11.Click(*remarks, 3 + 112 + 28, place.height - 18);  // 按钮_确定
  ASSERT_TRUE(x11.WaitUntilGone(*remarks));
  // The focus coming back to the remarks box opens nothing.
  EXPECT_FALSE(x11.WaitForWindow(Utf8(u8"备注信息："), 2s)) << "the remarks window opened again";

  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
  ExpectSealed(program, kRegister, kPassword);
}

TEST_F(WineGuiTest, TheEndOfTheSessionSealsUnderTheHeldPassword) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  // The register is plain while the program runs.
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), kRegister);

  // Wine sends WM_QUERYENDSESSION and WM_ENDSESSION to every program's windows.
  ASSERT_EQ(std::system("wine wineboot --end-session"), 0);
  const auto ended = program.WaitForExit(kStartTimeout);
  ASSERT_TRUE(ended) << "the program outlived the session";
  ExpectSealed(program, kRegister, kPassword);
}

}  // namespace
}  // namespace molvane::gui_test
