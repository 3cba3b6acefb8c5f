#pragma once
// An entry's fields and their rules, in one table that the store, the main
// window, the import and the export all read. A new field is a new row here
// (then a box on the form and its binding); nothing else lists the fields.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/gbk_literal.h"

namespace molvane {

// Whether a field holds one line, or several kept on one line with each
// break stored as kStoredLineBreak.
enum class FieldLines { kOne, kSeveral };

struct EntryField {
  std::string_view key;  // the key under the entry's section
  // What a save fills an empty box with; "" when it refuses instead.
  std::string_view when_empty;
  // The message when a save finds the box empty; "" when it fills it.
  std::string_view refusal;
  // The standard KeePass field it is ("URL", "UserName", "Password",
  // "Notes"); "" for a custom field named by its key.
  std::string_view keepass_name;
  FieldLines lines = FieldLines::kOne;
};

// The eleven fields, in the order in which a save writes them.
// clang-format off
inline constexpr auto kEntryFields = std::to_array<EntryField>({
    {u8"网址"_gbk,     "",            u8"网址不能为空"_gbk, "URL"},
    {u8"账号"_gbk,     "",            u8"账号不能为空"_gbk, "UserName"},
    {u8"密码"_gbk,     "",            u8"密码不能为空"_gbk, "Password"},
    {u8"手机"_gbk,     u8"无"_gbk,    "",                   ""},
    {u8"邮箱"_gbk,     u8"无"_gbk,    "",                   ""},
    {u8"注册IP"_gbk,   u8"未知"_gbk,  "",                   ""},
    {u8"注册邮箱"_gbk, u8"未知"_gbk,  "",                   ""},
    {u8"注册手机"_gbk, u8"未知"_gbk,  "",                   ""},
    {u8"注册地点"_gbk, u8"未知"_gbk,  "",                   ""},
    {u8"注册时间"_gbk, u8"未知"_gbk,  "",                   ""},
    {u8"备注信息"_gbk, u8"无"_gbk,    "",                   "Notes", FieldLines::kSeveral},
});
// clang-format on

// A line break of a several-line field as it is stored: the four characters
// backslash, r, backslash, n.
inline constexpr std::string_view kStoredLineBreak = "\\r\\n";

// The keys alone, in kEntryFields order.
inline constexpr auto kFieldKeys = [] {
  std::array<std::string_view, kEntryFields.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kEntryFields[i].key;
  return keys;
}();

// An entry's values, in kEntryFields order.
using EntryValues = std::array<std::string, kEntryFields.size()>;

// The place of the field with `key`; kEntryFields.size() when there is none.
constexpr std::size_t FieldIndexOfKey(std::string_view key) {
  return static_cast<std::size_t>(std::ranges::find(kEntryFields, key, &EntryField::key) -
                                  kEntryFields.begin());
}

// The place of the standard KeePass field `name`; kEntryFields.size() when
// no field is that one.
constexpr std::size_t FieldIndexOfKeePassName(std::string_view name) {
  return static_cast<std::size_t>(std::ranges::find(kEntryFields, name, &EntryField::keepass_name) -
                                  kEntryFields.begin());
}

// An entry exists exactly when its first field (the site address) is not
// empty; a section without one may be written over. Every save and every
// import fills it.
inline constexpr std::string_view kPresenceKey = kEntryFields[0].key;
static_assert(!kEntryFields[0].refusal.empty(), "a save must never leave the presence key empty");

// Each field either refuses or fills an empty box, and keys are unique.
constexpr bool FieldRulesAreWhole() {
  for (std::size_t i = 0; i < kEntryFields.size(); ++i) {
    const EntryField& field = kEntryFields[i];
    if (field.key.empty() || field.when_empty.empty() == field.refusal.empty()) return false;
    if (FieldIndexOfKey(field.key) != i) return false;
    if (!field.keepass_name.empty() && FieldIndexOfKeePassName(field.keepass_name) != i)
      return false;
  }
  return true;
}
static_assert(FieldRulesAreWhole());

}  // namespace molvane
