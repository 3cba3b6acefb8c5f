#pragma once
// Text between the program's GBK bytes and the system's UTF-16, through
// the boundary codec.

#include <windows.h>

#include <string>
#include <string_view>

namespace molvane::toolkit::win32 {

[[nodiscard]] std::wstring ToWide(std::string_view gbk);
[[nodiscard]] std::string FromWide(std::wstring_view wide);

// The text of a window or control, as GBK bytes.
[[nodiscard]] std::string WindowTextOf(HWND window);
void SetWindowTextTo(HWND window, std::string_view gbk);

}  // namespace molvane::toolkit::win32
