#include "platform/install_layout.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace molvane {

namespace {

// The base of the user's data files, as the XDG base directory rules say:
// $XDG_DATA_HOME when it is an absolute path (a relative one is ignored),
// otherwise ~/.local/share, the home folder taken from $HOME or, without
// it, from the user database.
std::string DataHome() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') return data_home;
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
    home = variable;
  } else if (const passwd* user = getpwuid(geteuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  return home + "/.local/share";
}

// Makes `folder` and every missing folder above it, each readable by the
// owner alone; folders already there are left as they are.
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && part.back() != '/') static_cast<void>(mkdir(part.c_str(), 0700));
    if (slash == std::string::npos) return;
  }
}

}  // namespace

std::string InstallMarkerPath(std::string_view program_directory) {
  return std::string(program_directory) + "/../share/molvane/installed";
}

std::string UserDataDirectory() {
  std::string folder = DataHome();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/molvane";
  MakeFolders(folder);
  return folder;
}

}  // namespace molvane
