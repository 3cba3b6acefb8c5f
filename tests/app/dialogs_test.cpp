#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/gbk_literal.h"
#include "toolkit/headless/headless_toolkit.h"

namespace molvane {
namespace {

using toolkit::HeadlessToolkit;
using toolkit::MessageAnswer;

struct InputCase {
  const char* name;
  const char* prompt;
  const char* title;
  std::optional<std::string> entered;  // nothing: the user cancels
  bool expect_confirmed;
  const char* expect_variable;
  bool expect_prompt_area;
  const char* expect_caption;
};

class InputBoxTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputBoxTest, ChoosesLayoutAndCaptionAndKeepsTheVariableOnCancel) {
  const InputCase& c = GetParam();
  HeadlessToolkit toolkit;
  if (c.entered) {
    toolkit.QueueInput(*c.entered);
  } else {
    toolkit.QueueInputCancel();
  }
  std::string variable = "before";
  EXPECT_EQ(ShowInputBox(toolkit, c.prompt, c.title, variable), c.expect_confirmed);
  EXPECT_EQ(variable, c.expect_variable);

  ASSERT_EQ(toolkit.Dialogs().size(), 1u);
  const toolkit::ShownDialog& shown = toolkit.Dialogs()[0];
  EXPECT_EQ(shown.layout.has_prompt, c.expect_prompt_area);
  EXPECT_EQ(shown.layout.dialog.width, c.expect_prompt_area ? 252 : 214);
  EXPECT_EQ(shown.caption, c.expect_caption);
  EXPECT_EQ(shown.text, c.prompt);
  EXPECT_EQ(shown.layout.ok_text, u8"确认输入(&O)"_gbk);
  EXPECT_EQ(shown.layout.cancel_text, u8"取消(&C)"_gbk);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, InputBoxTest, ::testing::Values(
    //        name                  prompt               title           entered        ok     variable   area   caption
    InputCase{"PromptAndTitle",     u8"请输入密码："_gbk,      u8"请输入密码："_gbk, "pw",          true,  "pw",      true,  u8"请输入密码："_gbk},
    InputCase{"TwoLinePrompt",      u8"第一行\r\n第二行"_gbk,  "",             "x",           true,  "x",       true,  u8"请输入："_gbk},
    InputCase{"NoPrompt",           "",                  "",             "typed",       true,  "typed",   false, u8"请输入："_gbk},
    InputCase{"NoPromptWithTitle",  "",                  u8"查找"_gbk,         "abc",         true,  "abc",     false, u8"查找"_gbk},
    InputCase{"EmptyEntryConfirmed",u8"请输入："_gbk,          "",             "",            true,  "",        true,  u8"请输入："_gbk},
    InputCase{"Cancelled",          u8"请输入："_gbk,          "",             std::nullopt,  false, "before",  true,  u8"请输入："_gbk}),
    [](const ::testing::TestParamInfo<InputCase>& param_info) { return std::string(param_info.param.name); });
// clang-format on

TEST(InputBox, ClosedWithoutAnAnswerCountsAsCancelAndTheNextStartsEmpty) {
  HeadlessToolkit toolkit;
  std::string variable = "kept";
  EXPECT_FALSE(ShowInputBox(toolkit, "p", "", variable));
  EXPECT_EQ(variable, "kept");
  toolkit.QueueInput("");
  EXPECT_TRUE(ShowInputBox(toolkit, "p", "", variable));
  EXPECT_EQ(variable, "");
}

TEST(Message, AnswersOkUnlessCancelIsShownAndChosen) {
  using toolkit::MessageButtons;
  struct Case {
    MessageButtons buttons;
    std::optional<MessageAnswer> queued;  // nothing: closed by the close box
    MessageAnswer expected;
  };
  // clang-format off
  const Case cases[] = {
      {MessageButtons::Ok,       MessageAnswer::Ok,     MessageAnswer::Ok},
      {MessageButtons::Ok,       std::nullopt,          MessageAnswer::Ok},
      {MessageButtons::OkCancel, MessageAnswer::Ok,     MessageAnswer::Ok},
      {MessageButtons::OkCancel, MessageAnswer::Cancel, MessageAnswer::Cancel},
      {MessageButtons::OkCancel, std::nullopt,          MessageAnswer::Cancel},
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessToolkit toolkit;
    if (c.queued) toolkit.QueueMessageAnswer(*c.queued);
    EXPECT_EQ(ShowMessage(toolkit, u8"确定删除吗？"_gbk, c.buttons), c.expected);
    ASSERT_EQ(toolkit.Dialogs().size(), 1u);
    EXPECT_EQ(toolkit.Dialogs()[0].caption, u8"信息："_gbk);
    EXPECT_EQ(toolkit.Dialogs()[0].text, u8"确定删除吗？"_gbk);
    EXPECT_EQ(toolkit.Dialogs()[0].buttons, c.buttons);
  }
}

}  // namespace
}  // namespace molvane
