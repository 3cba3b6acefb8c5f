#include "platform/program_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace molvane {

namespace {

// The executable's full path, read with a buffer that grows until the whole
// path fits (a filled buffer means it was cut short); empty when it cannot
// be read.
std::wstring ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string ProgramDirectory() {
  const std::wstring executable = ExecutablePath();
  const std::size_t separator = executable.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  return WideToUtf8(std::wstring_view(executable).substr(0, separator));
}

}  // namespace molvane
