// The user's data folder of an installed copy on Windows: the roaming
// application data folder that the system names, as %APPDATA% shows it.

#include "platform/install_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::FsPath;

TEST(UserDataDirectory, IsMolvaneInTheRoamingApplicationData) {
  const char* app_data = std::getenv("APPDATA");
  ASSERT_NE(app_data, nullptr);
  const std::string folder = UserDataDirectory();
  EXPECT_EQ(FsPath(folder), FsPath(app_data) / "Molvane");
  EXPECT_TRUE(std::filesystem::is_directory(FsPath(folder)));
}

TEST(InstallMarkerPath, LiesBesideTheProgram) {
  EXPECT_EQ(InstallMarkerPath("C:\\Program Files\\Molvane"),
            "C:\\Program Files\\Molvane\\molvane-installed.txt");
}

}  // namespace
}  // namespace molvane
