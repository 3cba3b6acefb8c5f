// The user's data folder of an installed copy on Linux: the XDG base
// directory rules, and new folders that only their owner can enter.

#include "platform/install_layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/temp_dir.h"
#include "support/scoped_environment.h"

namespace molvane {
namespace {

using testing::ScopedEnvironment;
using testing::TempDir;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(UserDataDirectory, FollowsTheXdgBaseDirectoryRules) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string data_home;  // "" leaves XDG_DATA_HOME unset
    std::string expected;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", dir / "data", dir / "data/molvane"},
      {"with a trailing slash", dir / "data2/", dir / "data2/molvane"},
      {"unset", "", dir / "home/.local/share/molvane"},
      {"relative, ignored", "relative/data", dir / "home/.local/share/molvane"},
  };
  const ScopedEnvironment home("HOME", (dir / "home").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnvironment data_home("XDG_DATA_HOME",
                                      c.data_home.empty() ? nullptr : c.data_home.c_str());
    EXPECT_EQ(UserDataDirectory(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
  EXPECT_FALSE(std::filesystem::exists("relative")) << "a relative XDG_DATA_HOME was used";
}

TEST(UserDataDirectory, NewFoldersAreTheOwnersAloneOldOnesKeepTheirMode) {
  TempDir dir;
  const ScopedEnvironment data_home("XDG_DATA_HOME", (dir / "a/b").c_str());
  const mode_t saved_mask = umask(0);  // the mode must not depend on the caller's mask
  const std::string folder = UserDataDirectory();
  umask(saved_mask);
  ASSERT_EQ(folder, dir / "a/b/molvane");
  EXPECT_EQ(ModeOf(dir / "a"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);

  ASSERT_EQ(chmod(folder.c_str(), 0750), 0);
  EXPECT_EQ(UserDataDirectory(), folder);
  EXPECT_EQ(ModeOf(folder), 0750u) << "the user's own choice was changed";
}

TEST(UserDataDirectory, IsGivenEvenWhenItCannotBeMade) {
  const ScopedEnvironment data_home("XDG_DATA_HOME", "/proc/no-such-folder");
  EXPECT_EQ(UserDataDirectory(), "/proc/no-such-folder/molvane");
}

TEST(InstallMarkerPath, LiesInTheSharedFilesBesideTheBinFolder) {
  EXPECT_EQ(std::filesystem::path(InstallMarkerPath("/usr/bin")).lexically_normal(),
            "/usr/share/molvane/installed");
}

}  // namespace
}  // namespace molvane
