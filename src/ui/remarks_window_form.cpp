#include "ui/remarks_window_form.h"

#include "text/gbk_literal.h"
#include "ui/main_window_names.h"

namespace molvane {

namespace {

using toolkit::ControlForm;
using enum toolkit::ControlKind;

// The box has the name of the main window's remarks box.
// clang-format off
constexpr ControlForm kControls[] = {
    // kind              name               x    y    w    h    text    enabled  background
    {MultiLineEditBox,  kRemarksBox,         0,   1, 280, 144, "",     true,    toolkit::kWhite},
    {Button,            u8"按钮_确定"_gbk,       112, 147,  56,  20, u8"确定"_gbk, true},
};
// clang-format on

}  // namespace

constinit const toolkit::WindowForm kRemarksWindowForm = {
    .name = u8"备注窗口"_gbk,
    .caption = u8"备注信息："_gbk,
    .width = 289,
    .height = 195,
    .frame = toolkit::Frame::ToolWindow,
    .controls = kControls,
    .menu_name = {},
    .menu_items = {},
    .escape_closes = true,
};

}  // namespace molvane
