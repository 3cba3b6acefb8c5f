// Two programs started on one register, as a double double-click does: the
// second finds the register in use, says so and ends at once; the first
// works on and seals the register once.

#include <filesystem>
#include <string>

#include "gui/vault_prompts.h"
#include "text/gbk_literal.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

const std::string kPlain =
    u8"[alpha]\r\n网址=https://alpha.example/\r\n账号=a\r\n密码=1\r\n"_gbk
    u8"[beta]\r\n网址=https://beta.example/\r\n账号=b\r\n密码=2\r\n"_gbk;
const std::string kPassword = "Secret-7";

using RegisterLockGuiTest = GuiTest;

// The second copy lies in a folder of its own, its "RegInfo.dat" a link to
// the first one's: the same register, whichever name leads to it.
TEST_F(RegisterLockGuiTest, ASecondProgramOnTheSameRegisterEndsAtOnceAndTheFirstWorksOn) {
  ChildProgram first(kProgram);
  const auto window = StartUnlocked(first, x11, kPlain, kPassword, Utf8(u8"Molvane 2个项目"));
  ASSERT_TRUE(window);
  const std::filesystem::path data = first.Directory() / "RegInfo.dat";
  ASSERT_EQ(ReadFile(data), kPlain);

  ChildProgram second(kProgram);
  std::filesystem::create_symlink(data, second.Directory() / "RegInfo.dat");
  ASSERT_TRUE(second.Start());
  // The second asks for no password: it tells that the register is in use.
  const auto notice = x11.WaitForWindow(Utf8(u8"信息："));
  ASSERT_TRUE(notice) << "the second program showed no notice";
  EXPECT_FALSE(x11.WaitForWindow(kUnlockPromptCaption, 300ms)) << "the second asked a password";
  x11.Focus(*notice);
  x11.PressKey("Return");
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(data), kPlain) << "the second program touched the register";

  // The first still runs on the plain register, and seals it once at exit.
  EXPECT_EQ(x11.Caption(*window), Utf8(u8"Molvane 2个项目"));
  x11.RequestClose(*window);
  EXPECT_EQ(first.WaitForExit(), 0);
  ExpectSealed(first, kPlain, kPassword);
}

}  // namespace
}  // namespace molvane::gui_test
