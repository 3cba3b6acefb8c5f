#include "platform/shell_open.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_text.h"
#include "text/gbk_codec.h"

namespace molvane {

void OpenInBrowser(const std::string& address) {
  if (address.find('\0') != std::string::npos) return;
  const auto wide = Utf8ToWide(GbkToUtf8(address));
  if (!wide) return;
  // The shell hands the address to the user's browser and returns without
  // waiting for it.
  ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace molvane
