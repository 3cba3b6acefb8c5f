#include "platform/file_services.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_services_cases.h"
#include "platform/file_stamp.h"
#include "platform/full_disk.h"
#include "platform/interrupted_write.h"
#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::CountEntries;
using testing::FileSizeLimit;
using testing::TempDir;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(WriteFileBytes, NewFileIsTheOwnersAlone) {
  TempDir dir;
  const mode_t saved_mask = umask(0);  // the mode must not depend on the caller's mask
  const bool written = WriteFileBytes(dir / "new", "content");
  umask(saved_mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadFileBytes(dir / "new"), "content");
  EXPECT_EQ(ModeOf(dir / "new"), 0600u);
}

TEST(WriteFileBytes, ReplacesContentKeepsModeLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "old content, longer than the new"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileBytes(target, "new"));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

// A plain register over a sealed file of 0644 is its owner's alone, and the
// sealed file written back over it takes the 0644 again.
TEST(WriteFileBytes, GivenPermissionsReplaceTheTargets) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "sealed"));
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  const auto sealed_permissions = PermissionsOf(target);
  ASSERT_TRUE(sealed_permissions);

  ASSERT_TRUE(WriteFileBytes(target, "plain", OwnerOnly()));
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_EQ(PermissionsOf(target), OwnerOnly());
  ASSERT_TRUE(WriteFileBytes(target, "sealed again", *sealed_permissions));
  EXPECT_EQ(ModeOf(target), 0644u);
  EXPECT_EQ(ReadFileBytes(target), "sealed again");
  EXPECT_EQ(PermissionsOf(dir / "missing"), std::nullopt);
}

// Killed between its temporary file and the rename, a write leaves the old
// file whole and one temporary file, its owner's alone even when the target
// is not, and known as a stale temporary of that target.
TEST(WriteFileBytes, AKillMidwayLeavesTheOldFileAndAStaleOwnerOnlyTemporary) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  ASSERT_TRUE(testing::KillDuringWrite(target, std::string(65536, 'p')));

  EXPECT_EQ(ReadFileBytes(target), "old");
  ASSERT_EQ(CountEntries(dir.path()), 2u);
  DIR* folder = opendir(dir.path().c_str());
  ASSERT_NE(folder, nullptr);
  std::string temporary;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.starts_with(".RegInfo.dat.")) temporary = name;
  }
  closedir(folder);
  ASSERT_FALSE(temporary.empty()) << "the temporary file is not named after its target";
  EXPECT_EQ(ModeOf(dir / temporary), 0600u);
  EXPECT_EQ(RemoveStaleTemporaries(target), 1);
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

TEST(WriteFileBytes, WritesThroughASymbolicLink) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "real", "old"));
  ASSERT_EQ(symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
  ASSERT_TRUE(WriteFileBytes(dir / "link", "new"));
  struct stat info {};
  ASSERT_EQ(lstat((dir / "link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadFileBytes(dir / "real"), "new");
}

TEST(WriteFileBytes, FailsWhenTheDiskFillsMidway) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  const auto stamp = StampOf(target);
  {
    const FileSizeLimit limit(4096);
    EXPECT_FALSE(WriteFileBytes(target, std::string(65536, 'x')));
  }
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(StampOf(target), stamp);
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

TEST(WriteFileBytes, FailsInAFolderThatCannotBeWritten) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "locked").c_str(), 0700), 0);
  ASSERT_TRUE(WriteFileBytes(dir / "locked/RegInfo.dat", "old"));
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
  if (access((dir / "locked").c_str(), W_OK) == 0) {
    GTEST_SKIP() << "this user may write into any folder (root)";
  }
  EXPECT_FALSE(WriteFileBytes(dir / "locked/RegInfo.dat", "new"));
  EXPECT_FALSE(WriteFileBytes(dir / "locked/other.dat", "new"));
  EXPECT_FALSE(CanWriteBeside(dir / "locked/RegInfo.dat"));
  EXPECT_EQ(ReadFileBytes(dir / "locked/RegInfo.dat"), "old");
  EXPECT_EQ(CountEntries(dir / "locked"), 1u);
}

}  // namespace

namespace testing {

std::vector<FailureCase> SystemFailureCases() {
  return {
      {"read-only file",
       [](const TempDir& dir) {
         // Root ignores the mode when writing; the writer must still refuse.
         chmod((dir / "RegInfo.dat").c_str(), 0444);
         return dir / "RegInfo.dat";
       }},
      {"folder closed even to root",
       [](const TempDir&) { return std::string("/proc/RegInfo.dat"); }},
  };
}

}  // namespace testing
}  // namespace molvane
