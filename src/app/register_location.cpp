#include "app/register_location.h"

#include "platform/file_services.h"
#include "platform/install_layout.h"

namespace molvane {

std::string RegisterDirectory(std::string_view program_directory) {
  if (FileSizeOf(InstallMarkerPath(program_directory)) < 0) return std::string(program_directory);
  return UserDataDirectory();
}

}  // namespace molvane
