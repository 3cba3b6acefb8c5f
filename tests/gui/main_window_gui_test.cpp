// The real program under X: its main window's place and size, its start-up
// from the data file beside the executable, and its end.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/vault_prompts.h"
#include "text/gbk_literal.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

using MainWindowGuiTest = GuiTest;

TEST_F(MainWindowGuiTest, OpensCentredAtItsFixedSizeAndEndsWithCodeZeroWhenClosed) {
  ChildProgram program(kProgram);
  ASSERT_TRUE(program.Start());
  const auto window = x11.WaitForWindow("Molvane");
  ASSERT_TRUE(window) << "no window captioned Molvane";

  // The form's outer size is 322 x 366; a fixed single frame of 3 pixels
  // and a caption of 23 leave a client area of 316 x 337, and the frame is
  // centred on the screen.
  const Geometry screen = x11.Screen();
  const Geometry place = x11.GeometryOf(*window);
  EXPECT_EQ(place.width, 316);
  EXPECT_EQ(place.height, 337);
  EXPECT_EQ(place.x, (screen.width - 322) / 2 + 3);
  EXPECT_EQ(place.y, (screen.height - 366) / 2 + 3 + 23);
  EXPECT_TRUE(x11.HasFixedSize(*window));

  x11.RequestClose(*window);
  EXPECT_TRUE(x11.WaitUntilGone(*window));
  EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(MainWindowGuiTest, ListsTheEntriesOfTheDataFileBesideTheProgram) {
  ChildProgram program(kProgram);
  const std::string plain = u8"[甲]\r\n网址=a\r\n[乙]\r\n网址=b\r\n[丙]\r\n网址=c\r\n"_gbk;
  // Started from another folder, it still reads the file beside itself.
  const std::filesystem::path elsewhere = MakeTempDirectory("molvane-cwd-");
  const auto window =
      StartUnlocked(program, x11, plain, "pass-3", Utf8(u8"Molvane 3个项目"), elsewhere);
  EXPECT_TRUE(window) << "no window captioned with the count of three entries";
  if (window) x11.RequestClose(*window);
  EXPECT_EQ(program.WaitForExit(), 0);
  // ... and seals that file again, not one in the folder it was started in.
  ExpectSealed(program, plain, "pass-3");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "RegInfo.dat"));
  std::filesystem::remove_all(elsewhere);
}

// The desktop's Xft.dpi for the programs started while it lives; gone
// again, as on a display that never set it, when it goes.
class DesktopDpi {
 public:
  explicit DesktopDpi(int dpi) {
    const std::string command =
        "xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "
        "'Xft.dpi:\t" +
        std::to_string(dpi) + "\n'";
    set_ = std::system(command.c_str()) == 0;
  }
  ~DesktopDpi() { static_cast<void>(std::system("xprop -root -remove RESOURCE_MANAGER")); }
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;
  [[nodiscard]] bool Set() const { return set_; }

 private:
  bool set_ = false;
};

// Form pixels at `dpi`, rounded half away from zero as the Windows window
// rounds.
int ScaledTo(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

// At a higher desktop DPI the window, its frame's share and its controls
// grow by the DPI's ratio: the client area is the scaled outer size less
// the scaled frame, and the scaled first row of the list answers a click.
TEST_F(MainWindowGuiTest, TheWindowScalesByTheDesktopsDpi) {
  for (const int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const DesktopDpi desktop(dpi);
    ASSERT_TRUE(desktop.Set());
    ChildProgram program(kProgram);
    const std::string plain = u8"[甲]\r\n网址=a\r\n"_gbk;
    const auto window = StartUnlocked(program, x11, plain, "pass-4", Utf8(u8"Molvane 1个项目"));
    ASSERT_TRUE(window);
    const Geometry place = x11.GeometryOf(*window);
    const int border = ScaledTo(3, dpi);
    EXPECT_EQ(place.width, ScaledTo(322, dpi) - 2 * border);
    EXPECT_EQ(place.height, ScaledTo(366, dpi) - 2 * border - ScaledTo(23, dpi));

    // The row shows its entry, and the scaled remarks box opens the remarks
    // window at its scaled size.
    x11.Focus(*window);
    x11.Click(*window, ScaledTo(40, dpi), ScaledTo(12, dpi));
    x11.Click(*window, ScaledTo(260, dpi), ScaledTo(282, dpi));  // 编辑框_备注信息
    const auto remarks = x11.WaitForWindow(Utf8(u8"备注信息："));
    ASSERT_TRUE(remarks) << "no remarks window: the click missed the scaled box";
    EXPECT_EQ(x11.GeometryOf(*remarks).width, ScaledTo(289, dpi) - 2 * border);
    x11.RequestClose(*remarks);
    ASSERT_TRUE(x11.WaitUntilGone(*remarks));
    x11.RequestClose(*window);
    EXPECT_EQ(program.WaitForExit(), 0);
  }
}

}  // namespace
}  // namespace molvane::gui_test
