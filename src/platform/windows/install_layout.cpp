#include "platform/install_layout.h"

#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/system_path.h"
#include "platform/windows/wide_text.h"

namespace molvane {

namespace {

// The user's roaming application data folder (%APPDATA%), asked of the
// system rather than read from the environment; empty when it has none.
std::wstring RoamingAppData() {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path))) {
    folder = path;
  }
  CoTaskMemFree(path);  // owed even when the call failed
  return folder;
}

}  // namespace

std::string InstallMarkerPath(std::string_view program_directory) {
  return std::string(program_directory) + "\\molvane-installed.txt";
}

std::string UserDataDirectory() {
  const std::wstring base = RoamingAppData();
  // Without the known folder the path starts with "?", which no Windows name
  // holds: no folder can be made there, and the start-up's check of the
  // register's folder says so.
  const std::string folder = (base.empty() ? std::string("?") : WideToUtf8(base)) + "\\Molvane";
  // The new folder inherits the user's own permissions from AppData.
  if (const auto system = SystemPath(folder)) {
    static_cast<void>(CreateDirectoryW(system->c_str(), nullptr));
  }
  return folder;
}

}  // namespace molvane
