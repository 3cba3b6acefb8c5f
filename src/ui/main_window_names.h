#pragma once
// The names of the main window's controls and menu items, as its form
// declares them and as the handlers look them up.

#include <array>
#include <string_view>

#include "store/entry_fields.h"
#include "text/gbk_literal.h"

namespace molvane {

inline constexpr std::string_view kTitleList = u8"列表框_项目列表"_gbk;

inline constexpr std::string_view kTitleBox = u8"编辑框_标题"_gbk;
inline constexpr std::string_view kSiteBox = u8"编辑框_网址"_gbk;
inline constexpr std::string_view kAccountBox = u8"编辑框_账号"_gbk;
inline constexpr std::string_view kPasswordBox = u8"编辑框_密码"_gbk;
inline constexpr std::string_view kPhoneBox = u8"编辑框_手机"_gbk;
inline constexpr std::string_view kMailBox = u8"编辑框_邮箱"_gbk;
inline constexpr std::string_view kRegisteredMailBox = u8"编辑框_注册邮箱"_gbk;
inline constexpr std::string_view kRegisteredPhoneBox = u8"编辑框_注册手机"_gbk;
inline constexpr std::string_view kPlaceBox = u8"编辑框_注册地点"_gbk;
inline constexpr std::string_view kTimeBox = u8"编辑框_注册时间"_gbk;
inline constexpr std::string_view kIpBox = u8"编辑框_注册IP"_gbk;
// The remarks window's box has this name too; the window tells them apart.
inline constexpr std::string_view kRemarksBox = u8"编辑框_备注信息"_gbk;

// A field box and the key of the entry field it shows (store/entry_fields.h);
// the title box shows the section name and has no key.
struct FieldBox {
  std::string_view box;
  std::string_view key;
};

// Every field box, in the order of SetFieldsReadOnly's flags.
// clang-format off
inline constexpr auto kFieldBoxes = std::to_array<FieldBox>({
    {kTitleBox,           ""},
    {kSiteBox,            u8"网址"_gbk},
    {kAccountBox,         u8"账号"_gbk},
    {kPasswordBox,        u8"密码"_gbk},
    {kPhoneBox,           u8"手机"_gbk},
    {kMailBox,            u8"邮箱"_gbk},
    {kRegisteredMailBox,  u8"注册邮箱"_gbk},
    {kRegisteredPhoneBox, u8"注册手机"_gbk},
    {kPlaceBox,           u8"注册地点"_gbk},
    {kTimeBox,            u8"注册时间"_gbk},
    {kIpBox,              u8"注册IP"_gbk},
    {kRemarksBox,         u8"备注信息"_gbk},
});
// clang-format on

inline constexpr std::string_view kSiteLabel = u8"标签_网址"_gbk;

inline constexpr std::string_view kNewButton = u8"按钮_新建项"_gbk;
inline constexpr std::string_view kEditButton = u8"按钮_编辑项"_gbk;
inline constexpr std::string_view kDeleteButton = u8"按钮_删除项"_gbk;
inline constexpr std::string_view kTimeButton = u8"按钮_取当前时间"_gbk;
inline constexpr std::string_view kIpButton = u8"按钮_取当前IP"_gbk;

inline constexpr std::string_view kFindItem = u8"菜单_查找"_gbk;
inline constexpr std::string_view kFindNextItem = u8"菜单_查找下一个"_gbk;

}  // namespace molvane
