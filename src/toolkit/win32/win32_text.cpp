#include "toolkit/win32/win32_text.h"

#include "platform/windows/wide_text.h"
#include "text/gbk_codec.h"

namespace molvane::toolkit::win32 {

std::wstring ToWide(std::string_view gbk) {
  // The codec always gives valid UTF-8, so the conversion cannot fail.
  return Utf8ToWide(GbkToUtf8(gbk)).value_or(std::wstring());
}

std::string FromWide(std::wstring_view wide) { return Utf8ToGbk(WideToUtf8(wide)); }

std::string WindowTextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return FromWide(text);
}

void SetWindowTextTo(HWND window, std::string_view gbk) {
  SetWindowTextW(window, ToWide(gbk).c_str());
}

}  // namespace molvane::toolkit::win32
