// The real program under X: the 取当前IP button fills the registration-IP
// box of a new entry from the lookup page named by MOLVANE_IP_LOOKUP_URL,
// and Save stores what the box shows.

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "gui/gui_test.h"
#include "gui/main_window_input.h"
#include "gui/silent_port.h"
#include "support/scoped_environment.h"
#include "text/gbk_literal.h"
#include "web/loopback_server.h"

namespace molvane::gui_test {
namespace {

using testing::ScopedEnvironment;

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

class PublicIpGuiTest : public GuiTest {
 protected:
  // Starts the program with the lookup page at `url`, types a new entry,
  // clicks 取当前IP, saves, and gives the register as the Save wrote it.
  std::string SavedWithLookupFrom(const std::string& url) {
    const ScopedEnvironment page("MOLVANE_IP_LOOKUP_URL", url.c_str());
    ChildProgram program(kProgram);
    if (!program.Start()) return "program not started";
    const auto window = x11.WaitForWindow("Molvane");
    if (!window) return "no window captioned Molvane";
    x11.Focus(*window);

    TypeNewEntry(x11, *window, "Shop", "shop.example", "carol", "secret");
    ClickControl(x11, *window, kIpButton);
    ClickControl(x11, *window, kEditButton);
    // Every change goes straight to the file: it is read once the caption
    // counts the saved entry, whatever happens to it when the program ends.
    if (!x11.WaitForWindow(Utf8(u8"Molvane 1个项目"))) {
      return "not saved; caption " + x11.Caption(*window);
    }
    return ReadFile(program.Directory() / "RegInfo.dat");
  }

  static std::string Entry(const std::string& ip) {
    const std::string before =
        u8"[Shop]\r\n网址=shop.example\r\n账号=carol\r\n密码=secret\r\n"_gbk
        u8"手机=无\r\n邮箱=无\r\n注册IP="_gbk;
    const std::string after =
        u8"\r\n注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n"_gbk
        u8"注册时间=未知\r\n备注信息=无\r\n"_gbk;
    return before + ip + after;
  }

  void SetUp() override {
    GuiTest::SetUp();
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
      unsetenv(name);
    }
  }
};

TEST_F(PublicIpGuiTest, TheAddressOnTheLookupPageIsSavedWithTheNewEntry) {
  LoopbackServer server;
  ASSERT_TRUE(server.started());
  server.AddPage("ip.html",
                 "<table><tr><th>IP: <span style=\"color: rgb(243, 102, 102);\">203.0.113.7"
                 "</span></th></tr></table>");
  EXPECT_EQ(SavedWithLookupFrom(server.HttpsUrl("/pages/ip.html")), Entry("203.0.113.7"));
}

TEST_F(PublicIpGuiTest, WithoutALookupServerTheFailureTextIsSaved) {
  RefusingPort closed;
  ASSERT_NE(closed.port(), 0);
  const std::string url = "https://127.0.0.1:" + std::to_string(closed.port()) + "/ip.html";
  EXPECT_EQ(SavedWithLookupFrom(url), Entry(u8"获取IP失败请重试."_gbk));
}

// While the lookup waits for a server that never answers, the window is
// not drawn by the event loop: the button shows disabled all the same,
// and the cursor over the window is the wait cursor until the lookup ends.
TEST_F(PublicIpGuiTest, WhileTheLookupWaitsTheCursorIsBusyAndTheButtonShowsDisabled) {
  const SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/ip.html";
  const ScopedEnvironment page("MOLVANE_IP_LOOKUP_URL", url.c_str());
  ChildProgram program(kProgram);
  ASSERT_TRUE(program.Start());
  const auto window = x11.WaitForWindow("Molvane");
  ASSERT_TRUE(window);
  x11.Focus(*window);
  ClickControl(x11, *window, kNewButton);  // enables 取当前IP
  // Inside the button's frame: its caption.
  const Geometry caption = {256 + 4, 304 + 4, 56 - 8, 25 - 8};  // 按钮_取当前IP
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(HoldsBlack(x11.Pixels(*window, caption))) << "the enabled caption is not black";
  const std::vector<unsigned long> arrow = x11.CursorImage();
  ASSERT_FALSE(arrow.empty());

  ClickControl(x11, *window, kIpButton);
  ASSERT_TRUE(Eventually([&] { return x11.CursorImage() != arrow; }, 5s))
      << "no wait cursor while the lookup waits";
  EXPECT_FALSE(HoldsBlack(x11.Pixels(*window, caption))) << "the button was not drawn disabled";
  // The wait cursor may be animated: its frames are gathered while the
  // lookup waits (for far longer than this), none of them the arrow.
  std::vector<std::vector<unsigned long>> busy;
  for (int sample = 0; sample < 30; ++sample) {
    busy.push_back(x11.CursorImage());
    ASSERT_NE(busy.back(), arrow) << "the wait cursor went before the lookup ended";
    std::this_thread::sleep_for(100ms);
  }
  // Afterwards a still cursor that is none of those frames is back. Without
  // a window manager it may be another image than the one the window had
  // from the bare root window before, so it is not compared with that.
  const auto back = [&] {
    const std::vector<unsigned long> now = x11.CursorImage();
    std::this_thread::sleep_for(500ms);
    return x11.CursorImage() == now && std::find(busy.begin(), busy.end(), now) == busy.end();
  };
  EXPECT_TRUE(Eventually(back, 60s)) << "the wait cursor stayed after the lookup";
}

}  // namespace
}  // namespace molvane::gui_test
