// The real program under X: a user creates an entry with the mouse and the
// keyboard, saves it, closes the window, sets the password asked for, and
// the entry is in the data file sealed under that password.

#include <filesystem>
#include <string>

#include "gui/clipboard_owner.h"
#include "gui/main_window_input.h"
#include "gui/vault_prompts.h"
#include "text/gbk_literal.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

using EntryWorkflowGuiTest = GuiTest;

TEST_F(EntryWorkflowGuiTest, ANewEntryTypedAndSavedIsInTheFileAfterClose) {
  ChildProgram program(kProgram);
  ASSERT_TRUE(program.Start());
  const auto window = x11.WaitForWindow("Molvane");
  ASSERT_TRUE(window) << "no window captioned Molvane";
  x11.Focus(*window);

  TypeNewEntry(x11, *window, "Shop", "shop.example", "carol", "secret");
  ClickControl(x11, *window, kEditButton);

  // The caption counts the saved entry.
  const auto saved = x11.WaitForWindow(Utf8(u8"Molvane 1个项目"));
  EXPECT_TRUE(saved) << "the caption does not count the new entry: " << x11.Caption(*window);
  // The register had no password: closing asks for one to seal it under.
  x11.RequestClose(*window);
  AnswerPrompt(x11, kSetPasswordPromptCaption, "shop-pass");
  AnswerPrompt(x11, Utf8(u8"请确认密码："), "shop-pass");
  EXPECT_TRUE(x11.WaitUntilGone(*window));
  EXPECT_EQ(program.WaitForExit(), 0);

  // The empty optional fields were stored with their defaults, in key order.
  ExpectSealed(program,
               u8"[Shop]\r\n网址=shop.example\r\n账号=carol\r\n密码=secret\r\n手机=无\r\n邮箱=无\r\n"_gbk
               u8"注册IP=未知\r\n注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n"_gbk
               u8"备注信息=无\r\n"_gbk,
               "shop-pass");
}

// The boxes have no length limit: 40,000 characters pasted into the
// account box and into the remarks window are saved whole, sealed at the
// end and listed again at the next start.
TEST_F(EntryWorkflowGuiTest, LongPastedTextsSurviveASaveAndARestart) {
  std::string pasted;
  while (pasted.size() < 40'000) pasted += "0123456789abcdefghijklmnopqrstuvwxyz";
  pasted.resize(40'000);
  const std::string start = u8"[Old]\r\n网址=o\r\n账号=o\r\n密码=o\r\n"_gbk;
  const std::string password = "long-9";
  ChildProgram program(kProgram);
  const auto window = StartUnlocked(program, x11, start, password, Utf8(u8"Molvane 1个项目"));
  ASSERT_TRUE(window);
  x11.Focus(*window);

  const ClipboardOwner clipboard(pasted);
  ASSERT_TRUE(clipboard.Owns());
  TypeNewEntry(x11, *window, "Long", "long.example", "", "secret");
  ClickControl(x11, *window, kAccountBox);
  x11.PressKey("v", kControlKey);
  ClickControl(x11, *window, kRemarksBox);
  const auto remarks = x11.WaitForWindow(Utf8(u8"备注信息："));
  ASSERT_TRUE(remarks);
  x11.Focus(*remarks);
  x11.PressKey("v", kControlKey);
  x11.Click(*remarks, 112 + 28, 147 + 10);  // 按钮_确定
  ASSERT_TRUE(x11.WaitUntilGone(*remarks));
  ClickControl(x11, *window, kEditButton);  // 保存项
  ASSERT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 2个项目"))) << "not saved";
  x11.RequestClose(*window);
  ASSERT_EQ(program.WaitForExit(), 0);

  const std::string saved = start + u8"[Long]\r\n网址=long.example\r\n账号="_gbk + pasted +
                            u8"\r\n密码=secret\r\n手机=无\r\n邮箱=无\r\n注册IP=未知\r\n"_gbk
                            u8"注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n"_gbk
                            u8"备注信息="_gbk +
                            pasted + "\r\n";
  ExpectSealed(program, saved, password);

  ASSERT_TRUE(program.Start());
  AnswerPrompt(x11, kUnlockPromptCaption, password);
  const auto again = x11.WaitForWindow(Utf8(u8"Molvane 2个项目"));
  ASSERT_TRUE(again) << "the register was not listed again";
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), saved);
  x11.RequestClose(*again);
  EXPECT_EQ(program.WaitForExit(), 0);
}

// 新建项 keeps the shown entry's texts. A click into the middle of the
// site box selects all of it, so that a pasted address replaces the old
// one instead of landing inside it. The title box selects nothing when it
// gets the focus: a click puts the caret where the mouse is, here after
// the short title's end.
TEST_F(EntryWorkflowGuiTest, AClickIntoAFilledBoxSelectsItSoAPasteReplacesIt) {
  const std::string start = u8"[QQ]\r\n网址=mail.qq.com\r\n账号=q\r\n密码=p\r\n"_gbk;
  const std::string password = "paste-7";
  ChildProgram program(kProgram);
  const auto window = StartUnlocked(program, x11, start, password, Utf8(u8"Molvane 1个项目"));
  ASSERT_TRUE(window);
  x11.Focus(*window);
  x11.Click(*window, 40, 12);  // the first title of the list
  ClickControl(x11, *window, kNewButton);
  ClickControl(x11, *window, kTitleBox);
  x11.TypeText("New");

  const ClipboardOwner clipboard("https://new.example");
  ASSERT_TRUE(clipboard.Owns());
  ClickControl(x11, *window, kSiteBox);
  x11.PressKey("v", kControlKey);
  ClickControl(x11, *window, kEditButton);  // 保存项
  ASSERT_TRUE(x11.WaitForWindow(Utf8(u8"Molvane 2个项目"))) << "not saved";
  x11.RequestClose(*window);
  ASSERT_EQ(program.WaitForExit(), 0);

  const std::string saved = OpenVault(ReadFile(program.Directory() / "RegInfo.dat"), password);
  EXPECT_NE(saved.find(u8"[QQNew]\r\n网址=https://new.example\r\n账号=q\r\n"_gbk),
            std::string::npos)
      << saved;
}

}  // namespace
}  // namespace molvane::gui_test
