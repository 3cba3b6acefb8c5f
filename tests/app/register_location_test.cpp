// A portable copy keeps its register beside itself, whatever the data
// folder holds; a copy marked as installed keeps it in the user's data
// folder and never beside itself.

#include "app/register_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/install_layout.h"
#include "platform/temp_dir.h"
#include "support/scoped_environment.h"

namespace molvane {
namespace {

using testing::FsPath;
using testing::ScopedEnvironment;
using testing::TempDir;

// A program folder and a data folder of their own (XDG_DATA_HOME counts on
// Linux; Windows asks the system for its folder and ignores it).
class RegisterLocation : public ::testing::Test {
 protected:
  RegisterLocation() { std::filesystem::create_directory(FsPath(program_)); }

  // Puts the installer's marker in place for the program folder.
  void MarkInstalled() const {
    const std::filesystem::path marker = FsPath(InstallMarkerPath(program_)).lexically_normal();
    std::filesystem::create_directories(marker.parent_path());
    std::ofstream(marker) << "installed\n";
  }

  TempDir root_;
  std::string program_ = root_ / "bin";
  ScopedEnvironment data_home_{"XDG_DATA_HOME", (root_ / "data").c_str()};
};

TEST_F(RegisterLocation, PortableCopyKeepsItsRegisterBesideItself) {
  std::ofstream(FsPath(program_) / "RegInfo.dat") << "sealed";
  EXPECT_EQ(RegisterDirectory(program_), program_);
  EXPECT_FALSE(std::filesystem::exists(FsPath(root_ / "data"))) << "the data folder was made";
}

TEST_F(RegisterLocation, InstalledCopyKeepsItInTheUsersDataFolder) {
  std::ofstream(FsPath(program_) / "RegInfo.dat") << "a register beside the program";
  MarkInstalled();
  const std::string folder = RegisterDirectory(program_);
  EXPECT_EQ(folder, UserDataDirectory());
  EXPECT_NE(FsPath(folder).lexically_normal(), FsPath(program_).lexically_normal());
  EXPECT_TRUE(std::filesystem::is_directory(FsPath(folder)));
}

}  // namespace
}  // namespace molvane
