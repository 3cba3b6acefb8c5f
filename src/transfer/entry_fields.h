#pragma once
// Where the fields that other programs know by name stand among an entry's
// values, and how the remarks keep their line breaks on one line.

#include <cstddef>
#include <string_view>

namespace molvane::entry_fields {

// Places in kFieldKeys order.
inline constexpr std::size_t kSite = 0;      // 网址
inline constexpr std::size_t kAccount = 1;   // 账号
inline constexpr std::size_t kPassword = 2;  // 密码
inline constexpr std::size_t kRemarks = 10;  // 备注信息

// A line break of the remarks as the remarks window stores it: the four
// characters backslash, r, backslash, n.
inline constexpr std::string_view kRemarksLineBreak = "\\r\\n";

}  // namespace molvane::entry_fields
