// The Windows program under Wine, driven through X11 like the Linux one:
// Wine's windows are X windows with UTF-8 captions, and their X window is
// the client area. A window manager runs on the display (scripts/
// test-windows-gui.sh starts one), so the windows have their frames.
//
// Wine is slow to start a program on a loaded machine: every wait below
// polls with a generous timeout rather than sleeping for a fixed time.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/main_window_input.h"
#include "gui/silent_port.h"
#include "gui/vault_prompts.h"
#include "support/scoped_environment.h"
#include "text/gbk_literal.h"
#include "ui/remarks_window_form.h"
#include "vault/strong_vault.h"
#include "vault/vault_format.h"
#include "web/loopback_server.h"

namespace molvane::gui_test {
namespace {

using testing::ScopedEnvironment;

const std::filesystem::path kProgram = MOLVANE_WINDOWS_PROGRAM;
const std::vector<std::string> kWine = {"wine"};
// Starting Wine's first program in the prefix takes a while.
constexpr auto kStartTimeout = 60s;
constexpr auto kWindowTimeout = 30s;
constexpr int kDesignDpi = 96;

std::string Entry(std::string_view title) {
  const std::string t(title);
  return "[" + t + u8"]\r\n网址=https://"_gbk + t +
         u8".example/\r\n账号=u\r\n密码=p\r\n备注信息=a\\r\\nb\r\n"_gbk;
}

const std::string kRegister = Entry("alpha") + Entry("beta");
const std::string kPassword = "wine-pass";
const std::string kMessageCaption = Utf8(u8"信息：");
const std::string kConfirmPromptCaption = Utf8(u8"请确认密码：");
const std::string kFindPromptCaption = Utf8(u8"查找项目：");
const std::string kRemarksCaption = Utf8(u8"备注信息：");

// A new entry typed into the boxes and saved, with every optional field at
// its default, as the register stores it.
std::string SavedShopEntry(std::string_view ip) {
  const std::string before =
      u8"[Shop]\r\n网址=shop.example\r\n账号=carol\r\n密码=secret\r\n手机=无\r\n邮箱=无\r\n注册IP="_gbk;
  const std::string after =
      u8"\r\n注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n备注信息=无\r\n"_gbk;
  return before + std::string(ip) + after;
}

// How the user answers a dialog.
enum class Answered { ByKeyboard, ByCloseBox };

// The pixel place of a form's pixel at `dpi`, rounded as the program scales.
int Scaled(int pixels, int dpi) { return (pixels * dpi + kDesignDpi / 2) / kDesignDpi; }

// Clicks the centre of the main window's control `name` at `dpi`.
void ClickControlAt(X11Session& x11, WindowId window, std::string_view name, int dpi) {
  for (const toolkit::ControlForm& control : kMainWindowForm.controls) {
    if (control.name == name) {
      x11.Click(window, Scaled(control.x + control.width / 2, dpi),
                Scaled(control.y + control.height / 2, dpi));
      return;
    }
  }
  ADD_FAILURE() << "the main window has no control " << name;
}

// Sets the prefix's screen DPI (the LogPixels setting, as the display
// settings do) for the programs started from now on, and puts back 96 DPI
// when it goes.
class PrefixDpi {
 public:
  explicit PrefixDpi(int dpi) : set_(Set(dpi)) {}
  ~PrefixDpi() { Set(kDesignDpi); }
  PrefixDpi(const PrefixDpi&) = delete;
  PrefixDpi& operator=(const PrefixDpi&) = delete;
  [[nodiscard]] bool Done() const { return set_; }

 private:
  static bool Set(int dpi) {
    const std::string command =
        "wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " +
        std::to_string(dpi) + " /f >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  bool set_;
};

class WineGuiTest : public GuiTest {
 protected:
  // Waits for the prompt captioned `caption`, types `text` into it and
  // confirms with Return; the prompt must then go away.
  void Answer(const std::string& caption, std::string_view text,
              std::chrono::milliseconds timeout = kWindowTimeout) {
    const auto prompt = x11.WaitForWindow(caption, timeout);
    ASSERT_TRUE(prompt) << "no prompt captioned " << caption;
    x11.Focus(*prompt);
    x11.TypeText(text);
    x11.PressKey("Return");
    EXPECT_TRUE(x11.WaitUntilGone(*prompt, kWindowTimeout));
  }

  // Closes the dialog `dialog` with its close box, or with the key `key`.
  void Dismiss(WindowId dialog, Answered how, std::string_view key) {
    if (how == Answered::ByCloseBox) {
      x11.RequestClose(dialog);
    } else {
      x11.Focus(dialog);
      x11.PressKey(key);
    }
    EXPECT_TRUE(x11.WaitUntilGone(dialog, kWindowTimeout));
  }

  // Starts the program on kRegister sealed under kPassword in `format`;
  // gives the sealed bytes.
  std::string StartSealed(ChildProgram& program, VaultFormat format = VaultFormat::kLegacy) {
    const std::string sealed = SealVaultAs(format, kRegister, kPassword);
    program.WriteFile("RegInfo.dat", sealed);
    EXPECT_TRUE(program.Start());
    return sealed;
  }

  // The program ended with code 0 and left the register as `sealed`.
  void ExpectEndedUntouched(ChildProgram& program, const std::string& sealed) {
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
    EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), sealed);
  }

  // Starts the program on kRegister sealed under kPassword in `format` and
  // answers the start-up prompt, taking the screenshot `prompt_shot` of it
  // when one is named; gives the main window once both entries are listed.
  WindowId StartUnlocked(ChildProgram& program, const std::string& prompt_shot = {},
                         VaultFormat format = VaultFormat::kLegacy) {
    StartSealed(program, format);
    if (!prompt_shot.empty() && x11.WaitForWindow(kUnlockPromptCaption, kStartTimeout)) {
      Screenshot(prompt_shot);
    }
    Answer(kUnlockPromptCaption, kPassword, kStartTimeout);
    const auto window = x11.WaitForWindow(Utf8(u8"Molvane 2个项目"), kWindowTimeout);
    EXPECT_TRUE(window) << "the register was not opened";
    return window.value_or(0);
  }

  // Starts the program with no register; gives its main window.
  WindowId StartEmpty(ChildProgram& program) {
    EXPECT_TRUE(program.Start());
    const auto window = x11.WaitForWindow("Molvane", kStartTimeout);
    EXPECT_TRUE(window) << "no window captioned Molvane";
    return window.value_or(0);
  }

  // Closes the main window, which holds the password: the register is
  // sealed without a question and the program ends with code 0.
  void CloseAndExpectSealed(ChildProgram& program, WindowId window, const std::string& plain) {
    x11.RequestClose(window);
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
    ExpectSealed(program, plain, kPassword);
  }

  // Where a screenshot goes, when MOLVANE_SCREENSHOTS names a folder.
  void Screenshot(const std::string& name) {
    if (const char* folder = std::getenv("MOLVANE_SCREENSHOTS")) {
      EXPECT_TRUE(x11.Screenshot(std::filesystem::path(folder) / name));
    }
  }
};

TEST_F(WineGuiTest, OpensASealedRegisterAfterItsPromptAndSealsItAgainOnClose) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program, "molvane-wine-prompt.png");
  ASSERT_NE(window, 0u);
  // The client area of the 322 x 366 window, centred on the screen.
  const Geometry client = x11.GeometryOf(window);
  const Geometry screen = x11.Screen();
  EXPECT_LT(client.width, 322);
  EXPECT_GT(client.width, 300);
  EXPECT_LT(client.height, 366);
  EXPECT_GT(client.height, 320);
  EXPECT_NEAR(client.x + client.width / 2, screen.width / 2, 3);
  // A fixed frame, the window manager's: the size cannot change.
  EXPECT_TRUE(x11.HasFrame(window)) << "the window manager gave the window no frame";
  EXPECT_TRUE(x11.HasFixedSize(window));
  Screenshot("molvane-wine.png");

  // The password is held: the close seals without asking.
  CloseAndExpectSealed(program, window, kRegister);
}

TEST_F(WineGuiTest, ANewEntryIsSavedAndReadBackFromTheSealedFile) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartEmpty(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  TypeNewEntry(x11, window, "Shop", "shop.example", "carol", "secret");
  ClickControl(x11, window, kEditButton);
  EXPECT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 1个项目"), kWindowTimeout));
  // No password is held: the close asks for one to seal under, twice.
  x11.RequestClose(window);
  Answer(kSetPasswordPromptCaption, "shop-pass");
  Answer(kConfirmPromptCaption, "shop-pass");
  EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
  ExpectSealed(program, SavedShopEntry(u8"未知"_gbk), "shop-pass");
}

// The input dialog cancelled by Esc or by its close box: the start-up
// prompt ends the program and leaves the sealed register as it was.
TEST_F(WineGuiTest, TheStartUpPromptCancelledEndsTheProgramWithTheRegisterUntouched) {
  for (const Answered how : {Answered::ByKeyboard, Answered::ByCloseBox}) {
    SCOPED_TRACE(how == Answered::ByKeyboard ? "Esc" : "close box");
    ChildProgram program(kProgram, kWine);
    const std::string sealed = StartSealed(program);
    const auto prompt = x11.WaitForWindow(kUnlockPromptCaption, kStartTimeout);
    ASSERT_TRUE(prompt) << "no prompt for the register's password";
    Dismiss(*prompt, how, "Escape");
    ExpectEndedUntouched(program, sealed);
  }
}

// The message box answered by Enter or by its close box: a wrong password
// is reported once, then the program ends and the register stays sealed.
TEST_F(WineGuiTest, AWrongPasswordIsReportedAndTheProgramEndsWithTheRegisterUntouched) {
  for (const Answered how : {Answered::ByKeyboard, Answered::ByCloseBox}) {
    SCOPED_TRACE(how == Answered::ByKeyboard ? "Enter" : "close box");
    ChildProgram program(kProgram, kWine);
    const std::string sealed = StartSealed(program);
    Answer(kUnlockPromptCaption, "not-the-password", kStartTimeout);
    const auto message = x11.WaitForWindow(kMessageCaption, kWindowTimeout);
    ASSERT_TRUE(message) << "the wrong password was not reported";
    Dismiss(*message, how, "Return");
    ExpectEndedUntouched(program, sealed);
  }
}

// Ctrl+F in the list: the find prompt closed by its close box finds
// nothing; answered, the found title becomes the selection, so Delete
// removes that entry and not the one selected before.
TEST_F(WineGuiTest, CtrlFInTheListFindsATitle) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  x11.Click(window, 40, 12);  // alpha, the first title

  x11.PressKey("f", kControlKey);
  const auto closed = x11.WaitForWindow(kFindPromptCaption, kWindowTimeout);
  ASSERT_TRUE(closed) << "Ctrl+F opened no find prompt";
  Dismiss(*closed, Answered::ByCloseBox, {});
  EXPECT_FALSE(x11.WaitForWindow(kMessageCaption, 2s)) << "a closed find prompt reported a search";

  x11.Focus(window);
  x11.PressKey("f", kControlKey);
  Answer(kFindPromptCaption, "et");
  EXPECT_FALSE(x11.WaitForWindow(kMessageCaption, 2s)) << "the title was not found";

  x11.Focus(window);
  ClickControl(x11, window, kDeleteButton);
  Answer(kMessageCaption, "");  // the confirmation
  Answer(kMessageCaption, "");  // "删除成功！"
  EXPECT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 1个项目"), kWindowTimeout));
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), Entry("alpha"));
  CloseAndExpectSealed(program, window, Entry("alpha"));
}

// However the remarks window closes, it stays closed: the focus coming
// back to the remarks box opens nothing.
TEST_F(WineGuiTest, TheRemarksWindowClosesForGood) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  x11.Click(window, 40, 12);  // the first title
  for (const bool by_close_box : {false, true}) {
    SCOPED_TRACE(by_close_box ? "close box" : "OK clicked");
    ClickControl(x11, window, kSiteBox);  // from another box into the remarks box
    ClickControl(x11, window, kRemarksBox);
    const auto remarks = x11.WaitForWindow(kRemarksCaption, kWindowTimeout);
    ASSERT_TRUE(remarks) << "clicking the remarks box opened no remarks window";
    Screenshot("molvane-wine-remarks.png");
    if (by_close_box) {
      x11.RequestClose(*remarks);
    } else {
      // Wine draws a tool window's narrow frame itself, so its X window is
      // the whole 289 x 195 window: the button's centre lies 3 pixels (the
      // left border) further right and 18 pixels (the bottom border and
      // the 15 pixels below the centre) above the bottom.
      const Geometry place = x11.GeometryOf(*remarks);
      ASSERT_EQ(place.height, kRemarksWindowForm.height)
          << "the remarks window's X window is not the whole window";
      x11.Click(*remarks, 3 + 112 + 28, place.height - 18);  // 按钮_确定
    }
    ASSERT_TRUE(x11.WaitUntilGone(*remarks, kWindowTimeout));
    EXPECT_FALSE(x11.WaitForWindow(kRemarksCaption, 3s)) << "the remarks window opened again";
  }
  CloseAndExpectSealed(program, window, kRegister);
}

// Tab goes from the list through the twelve boxes; the remarks box opens
// the remarks window, and once Esc closes it the focus is on 按钮_新建项,
// so two more Tabs reach 按钮_删除项, which Space presses: it asks whether
// to delete, and Esc answers no. Without the hand-over the focus went back
// to the title box and Tab went round the boxes for ever.
TEST_F(WineGuiTest, TabReachesTheButtonsThroughTheRemarksWindowAndSpacePressesThem) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  x11.Click(window, 40, 12);  // alpha, the first title

  for (int box = 0; box < 12; ++box) x11.PressKey("Tab");
  const auto remarks = x11.WaitForWindow(kRemarksCaption, kWindowTimeout);
  ASSERT_TRUE(remarks) << "the twelfth Tab did not reach the remarks box";
  x11.Focus(*remarks);
  x11.PressKey("Escape");
  ASSERT_TRUE(x11.WaitUntilGone(*remarks, kWindowTimeout));

  x11.Focus(window);
  x11.PressKey("Tab");
  x11.PressKey("Tab");
  x11.PressKey("space");  // 删除项
  const auto question = x11.WaitForWindow(kMessageCaption, kWindowTimeout);
  ASSERT_TRUE(question) << "Tab and Space did not press the delete button";
  Dismiss(*question, Answered::ByKeyboard, "Escape");  // no, keep it
  EXPECT_FALSE(x11.WaitForWindow(kRemarksCaption, 2s)) << "the remarks window opened again";
  CloseAndExpectSealed(program, window, kRegister);
}

// Shift+F10 and the Menu key open the list's popup menu, whose first item
// (查找) Down and Return then choose: the find prompt opens.
TEST_F(WineGuiTest, ShiftF10AndTheMenuKeyOpenTheListsMenu) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  x11.Click(window, 40, 12);  // alpha, the first title
  const struct {
    const char* key;
    unsigned modifiers;
  } keys[] = {{"F10", kShiftKey}, {"Menu", 0}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.key);
    x11.Focus(window);
    x11.PressKey(key.key, key.modifiers);
    x11.PressKey("Down");
    x11.PressKey("Return");
    const auto prompt = x11.WaitForWindow(kFindPromptCaption, kWindowTimeout);
    ASSERT_TRUE(prompt) << "the key opened no menu";
    Dismiss(*prompt, Answered::ByCloseBox, {});
  }
  CloseAndExpectSealed(program, window, kRegister);
}

// The 取当前IP button fills the registration-IP box from the lookup page
// named by MOLVANE_IP_LOOKUP_URL (a page of the loopback server, over
// HTTPS through WinHTTP), and Save stores what the box shows.
TEST_F(WineGuiTest, TheIpButtonFetchesTheAddressFromTheLookupPage) {
  LoopbackServer server;
  ASSERT_TRUE(server.started());
  server.AddPage("ip.html",
                 "<table><tr><th>IP: <span style=\"color: rgb(243, 102, 102);\">203.0.113.7"
                 "</span></th></tr></table>");
  const ScopedEnvironment page("MOLVANE_IP_LOOKUP_URL", server.HttpsUrl("/pages/ip.html").c_str());
  // Each test is a process of its own: the proxies go for this one alone.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }

  ChildProgram program(kProgram, kWine);
  const WindowId window = StartEmpty(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  TypeNewEntry(x11, window, "Shop", "shop.example", "carol", "secret");
  ClickControl(x11, window, kIpButton);
  ClickControl(x11, window, kEditButton);
  // Every change goes straight to the file: it is read once the caption
  // counts the saved entry.
  ASSERT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 1个项目"), kWindowTimeout));
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), SavedShopEntry("203.0.113.7"));
  EXPECT_FALSE(server.Requests().empty()) << "the lookup page was never asked";
}

// While the lookup waits for a server that never answers, no message is
// handled: the button shows disabled all the same, and the cursor over the
// window is the wait cursor until WinHTTP gives up.
TEST_F(WineGuiTest, WhileTheLookupWaitsTheCursorIsBusyAndTheButtonShowsDisabled) {
  const SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/ip.html";
  const ScopedEnvironment page("MOLVANE_IP_LOOKUP_URL", url.c_str());
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartEmpty(program);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  ClickControl(x11, window, kNewButton);  // enables 取当前IP
  // Inside the button's frame: its caption.
  const Geometry caption = {256 + 4, 304 + 4, 56 - 8, 25 - 8};  // 按钮_取当前IP
  ASSERT_TRUE(Eventually([&] { return HoldsBlack(x11.Pixels(window, caption)); }, 5s))
      << "the enabled caption is not black";
  const std::vector<unsigned long> arrow = x11.CursorImage();
  ASSERT_FALSE(arrow.empty());

  ClickControl(x11, window, kIpButton);
  EXPECT_TRUE(Eventually([&] { return x11.CursorImage() != arrow; }, 5s))
      << "no wait cursor while the lookup waits";
  EXPECT_FALSE(HoldsBlack(x11.Pixels(window, caption))) << "the button was not drawn disabled";
  EXPECT_TRUE(Eventually([&] { return x11.CursorImage() == arrow; }, 60s))
      << "the wait cursor stayed after the lookup";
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

// A strong register stays sealed on disk for the whole run: a save seals
// it afresh at once, and the close has nothing left to write.
TEST_F(WineGuiTest, AStrongRegisterIsSealedAtOnceByASaveAndTheCloseWritesNothing) {
  ChildProgram program(kProgram, kWine);
  const WindowId window = StartUnlocked(program, {}, VaultFormat::kStrong);
  ASSERT_NE(window, 0u);
  x11.Focus(window);
  TypeNewEntry(x11, window, "Shop", "shop.example", "carol", "secret");
  ClickControl(x11, window, kEditButton);
  ASSERT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 3个项目"), kWindowTimeout));

  const std::string saved = ReadFile(program.Directory() / "RegInfo.dat");
  ASSERT_TRUE(HasStrongMagic(saved));
  const std::optional<std::string> plain = OpenStrongVault(saved, kPassword);
  ASSERT_TRUE(plain) << "the file does not open with the password";
  EXPECT_TRUE(plain->starts_with(kRegister));
  EXPECT_NE(plain->find(u8"[Shop]\r\n网址=shop.example"_gbk), std::string::npos);

  x11.RequestClose(window);
  EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), saved);
}

// At a higher screen DPI the window and its controls scale with it: the
// client area grows by the DPI's ratio and holds every control whole, the
// controls answer clicks at their scaled places, and the remarks window
// scales too. The screenshots are for a person to look at.
class WineDpiTest : public WineGuiTest, public ::testing::WithParamInterface<int> {};

TEST_P(WineDpiTest, TheFormScalesAndNothingIsClipped) {
  const int dpi = GetParam();
  const PrefixDpi prefix(dpi);
  ASSERT_TRUE(prefix.Done()) << "the prefix's LogPixels could not be set";
  ChildProgram program(kProgram, kWine);
  const WindowId window =
      StartUnlocked(program, "molvane-wine-" + std::to_string(dpi) + "dpi-prompt.png");
  ASSERT_NE(window, 0u);

  int right = 0;
  int bottom = 0;
  for (const toolkit::ControlForm& control : kMainWindowForm.controls) {
    right = std::max(right, control.x + control.width);
    bottom = std::max(bottom, control.y + control.height);
  }
  const Geometry client = x11.GeometryOf(window);
  EXPECT_GE(client.width, Scaled(right, dpi)) << "controls clipped on the right";
  EXPECT_GE(client.height, Scaled(bottom, dpi)) << "controls clipped at the bottom";
  EXPECT_LE(client.width, Scaled(kMainWindowForm.width, dpi));
  EXPECT_LE(client.height, Scaled(kMainWindowForm.height, dpi));
  // Not the 96-DPI window: the frame alone cannot make up the difference.
  EXPECT_GT(client.width, kMainWindowForm.width + (dpi - kDesignDpi) * right / (2 * kDesignDpi));
  Screenshot("molvane-wine-" + std::to_string(dpi) + "dpi.png");

  x11.Focus(window);
  x11.Click(window, Scaled(40, dpi), Scaled(12, dpi));  // the first title
  ClickControlAt(x11, window, kSiteBox, dpi);
  ClickControlAt(x11, window, kRemarksBox, dpi);
  const auto remarks = x11.WaitForWindow(kRemarksCaption, kWindowTimeout);
  ASSERT_TRUE(remarks) << "a click on the scaled remarks box opened no remarks window";
  const Geometry remarks_place = x11.GeometryOf(*remarks);
  EXPECT_EQ(remarks_place.height, Scaled(kRemarksWindowForm.height, dpi));
  EXPECT_EQ(remarks_place.width, Scaled(kRemarksWindowForm.width, dpi));
  Screenshot("molvane-wine-" + std::to_string(dpi) + "dpi-remarks.png");
  x11.RequestClose(*remarks);
  ASSERT_TRUE(x11.WaitUntilGone(*remarks, kWindowTimeout));

  CloseAndExpectSealed(program, window, kRegister);
}

INSTANTIATE_TEST_SUITE_P(HigherDpi, WineDpiTest, ::testing::Values(120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& tested) {
                           return "Dpi" + std::to_string(tested.param);
                         });

}  // namespace
}  // namespace molvane::gui_test
