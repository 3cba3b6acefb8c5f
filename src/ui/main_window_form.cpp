#include "ui/main_window_form.h"

#include "text/gbk_literal.h"
#include "ui/main_window_names.h"

namespace molvane {

namespace {

using toolkit::ControlForm;
using toolkit::MenuItemForm;
using enum toolkit::ControlKind;

// Every field box starts disabled; the workflow enables them on the first
// selection or "新建项". Edit boxes keep the button-face background.
// clang-format off
constexpr ControlForm kControls[] = {
    // kind     name                 x    y    w    h    text          enabled
    {ListBox,  kTitleList,            5,   5, 307, 131, "",            true},
    {Label,    u8"标签1"_gbk,                8, 152,  32,  20, u8"标题："_gbk,      true},
    {EditBox,  kTitleBox,             40, 152, 104,  20, "",            false},
    {Label,    u8"标签5"_gbk,              152, 152,  56,  20, u8"注册邮箱："_gbk,  true},
    {EditBox,  kRegisteredMailBox,   208, 152, 104,  20, "",            false},
    {Label,    kSiteLabel,             8, 176,  32,  20, u8"网址："_gbk,      true},
    {EditBox,  kSiteBox,              40, 176, 104,  20, "",            false},
    {Label,    u8"标签6"_gbk,              152, 176,  56,  20, u8"注册手机："_gbk,  true},
    {EditBox,  kRegisteredPhoneBox,  208, 176, 104,  20, "",            false},
    {Label,    u8"标签3"_gbk,                8, 200,  32,  20, u8"账号："_gbk,      true},
    {EditBox,  kAccountBox,           40, 200, 104,  20, "",            false},
    {Label,    u8"标签7"_gbk,              152, 200,  56,  20, u8"注册地点："_gbk,  true},
    {EditBox,  kPlaceBox,            208, 200, 104,  20, "",            false},
    {Label,    u8"标签4"_gbk,                8, 224,  32,  20, u8"密码："_gbk,      true},
    {EditBox,  kPasswordBox,          40, 224, 104,  20, "",            false},
    {Label,    u8"标签8"_gbk,              152, 224,  56,  20, u8"注册时间："_gbk,  true},
    {EditBox,  kTimeBox,             208, 224, 104,  20, "",            false},
    {Label,    u8"标签9"_gbk,                8, 248,  32,  20, u8"手机："_gbk,      true},
    {EditBox,  kPhoneBox,             40, 248, 104,  20, "",            false},
    {Label,    u8"标签10"_gbk,             152, 248,  56,  20, u8"注册 I P："_gbk,  true},
    {EditBox,  kIpBox,               208, 248, 104,  20, "",            false},
    {Label,    u8"标签11"_gbk,               8, 272,  32,  20, u8"邮箱："_gbk,      true},
    {EditBox,  kMailBox,              40, 272, 104,  20, "",            false},
    {Label,    u8"标签12"_gbk,             152, 272,  56,  20, u8"备注信息："_gbk,  true},
    {EditBox,  kRemarksBox,          208, 272, 104,  20, "",            false},
    {Button,   kNewButton,             8, 304,  50,  25, u8"新建项"_gbk,      true},
    {Button,   kEditButton,           64, 304,  50,  25, u8"编辑项"_gbk,      false},
    {Button,   kDeleteButton,        120, 304,  50,  25, u8"删除项"_gbk,      false},
    {Button,   kTimeButton,          176, 304,  72,  25, u8"取当前时间"_gbk,  false},
    {Button,   kIpButton,            256, 304,  56,  25, u8"取当前IP"_gbk,    false},
};

// The shortcut texts are shown only: the keys act through the list's key handler.
constexpr MenuItemForm kMenuItems[] = {
    // name               text               shortcut   enabled
    {kFindItem,           u8"查找(&F)..."_gbk,     "Ctrl+F",  true},
    {kFindNextItem,       u8"查找下一个(&N)"_gbk,  "F3",      false},
};
// clang-format on

}  // namespace

constinit const toolkit::WindowForm kMainWindowForm = {
    .name = u8"主窗口"_gbk,
    .caption = "Molvane",
    .width = 322,
    .height = 366,
    .frame = toolkit::Frame::FixedSingle,
    .controls = kControls,
    .menu_name = u8"菜单_右键菜单"_gbk,
    .menu_items = kMenuItems,
};

}  // namespace molvane
