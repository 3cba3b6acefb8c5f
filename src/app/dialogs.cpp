#include "app/dialogs.h"

#include "text/gbk_literal.h"

namespace molvane {

namespace {

constexpr std::string_view kInputCaption = u8"请输入："_gbk;
constexpr std::string_view kOkText = u8"确认输入(&O)"_gbk;
constexpr std::string_view kCancelText = u8"取消(&C)"_gbk;
constexpr std::string_view kMessageCaption = u8"信息："_gbk;

}  // namespace

// clang-format off
constinit const toolkit::InputDialogForm kInputDialogWithPrompt = {
    .dialog        = {0,   0, 252, 92},
    .has_prompt    = true,
    .prompt_frame  = {7,   7, 238, 35},
    .prompt        = {12, 11, 229, 27},
    .entry         = {7,  45, 238, 12},
    .ok_button     = {63, 66,  55, 19},
    .cancel_button = {134, 66, 55, 19},
    .ok_text       = kOkText,
    .cancel_text   = kCancelText,
    .caption       = kInputCaption,
};

constinit const toolkit::InputDialogForm kInputDialogWithoutPrompt = {
    .dialog        = {0,   0, 214, 56},
    .has_prompt    = false,
    .prompt_frame  = {},
    .prompt        = {},
    .entry         = {7,   7, 200, 12},
    .ok_button     = {82,  30, 55, 19},
    .cancel_button = {151, 30, 55, 19},
    .ok_text       = kOkText,
    .cancel_text   = kCancelText,
    .caption       = kInputCaption,
};
// clang-format on

bool ShowInputBox(toolkit::Toolkit& toolkit, std::string_view prompt, std::string_view title,
                  std::string& variable) {
  const toolkit::InputDialogForm& form =
      prompt.empty() ? kInputDialogWithoutPrompt : kInputDialogWithPrompt;
  std::optional<std::string> entered =
      toolkit.RunInputDialog(form, title.empty() ? form.caption : title, prompt);
  if (!entered) return false;
  variable = std::move(*entered);
  return true;
}

toolkit::MessageAnswer ShowMessage(toolkit::Toolkit& toolkit, std::string_view message,
                                   toolkit::MessageButtons buttons) {
  return toolkit.RunMessageBox(message, kMessageCaption, buttons);
}

}  // namespace molvane
