#include "platform/file_services.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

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

TEST(FileSizeOf, GivesSizeOrMinusOne) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "empty", ""));
  ASSERT_TRUE(WriteFileBytes(dir / "five", "12345"));
  EXPECT_EQ(FileSizeOf(dir / "empty"), 0);
  EXPECT_EQ(FileSizeOf(dir / "five"), 5);
  EXPECT_EQ(FileSizeOf(dir / "missing"), -1);
  EXPECT_EQ(FileSizeOf(dir.path()), -1);  // a folder is not a file
}

TEST(ReadFileBytes, GivesWholeContentOrNothing) {
  TempDir dir;
  const std::string bytes("a\0b\xff\x81\r\n", 7);
  ASSERT_TRUE(WriteFileBytes(dir / "data", bytes));
  EXPECT_EQ(ReadFileBytes(dir / "data"), bytes);
  EXPECT_EQ(ReadFileBytes(dir / "missing"), "");
  EXPECT_EQ(ReadFileBytes(dir.path()), "");
  // A zero byte would end the path for the system and name another file.
  EXPECT_EQ(ReadFileBytes(dir / std::string("data\0x", 6)), "");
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
TEST(WriteFileBytes, AKillMidwayLeavesTheOldFileAndAnOwnerOnlyTemporary) {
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
}

TEST(RemoveStaleTemporaries, RemovesOnlyTheTargetsOwnAndOlderVersionsTemporaries) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "register"));
  ASSERT_TRUE(testing::KillDuringWrite(target, std::string(65536, 'p')));
  ASSERT_TRUE(testing::KillDuringWrite(target, std::string(65536, 'q')));
  ASSERT_TRUE(WriteFileBytes(dir / ".molvane-a1B2c3", "an older version's"));
  // Kept: another file's temporary (its writer does not hold this lock),
  // names that only look alike, and a folder.
  ASSERT_TRUE(testing::KillDuringWrite(dir / "other.ini", std::string(65536, 'r')));
  ASSERT_TRUE(WriteFileBytes(dir / ".molvane-short", "kept"));
  ASSERT_TRUE(WriteFileBytes(dir / "RegInfo.dat.molvane-a1B2c3", "kept"));
  ASSERT_EQ(mkdir((dir / ".RegInfo.dat.molvane-Folder").c_str(), 0700), 0);
  const std::size_t before = CountEntries(dir.path());

  EXPECT_EQ(RemoveStaleTemporaries(target), 3);
  EXPECT_EQ(CountEntries(dir.path()), before - 3);
  EXPECT_EQ(ReadFileBytes(target), "register");
  EXPECT_EQ(RemoveStaleTemporaries(target), 0);
}

TEST(MoveFileReplacing, MovesReplacingTheTargetOrChangesNothing) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "a", "first"));
  ASSERT_TRUE(WriteFileBytes(dir / "b", "second"));
  ASSERT_TRUE(MoveFileReplacing(dir / "a", dir / "b"));
  EXPECT_EQ(FileSizeOf(dir / "a"), -1);
  EXPECT_EQ(ReadFileBytes(dir / "b"), "first");
  EXPECT_FALSE(MoveFileReplacing(dir / "a", dir / "b"));
  EXPECT_EQ(ReadFileBytes(dir / "b"), "first");
}

TEST(WriteFileBytes, EmptyBytesLeaveAnEmptyFile) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "existing", "something"));
  EXPECT_TRUE(WriteFileBytes(dir / "existing", ""));
  EXPECT_TRUE(WriteFileBytes(dir / "new", ""));
  EXPECT_EQ(FileSizeOf(dir / "existing"), 0);
  EXPECT_EQ(FileSizeOf(dir / "new"), 0);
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

// Each case sets up a target that cannot be replaced and answers its path;
// the write must fail, leave what was there whole and leave no temporary.
struct FailureCase {
  const char* name;
  std::function<std::string(const TempDir&)> prepare;
};

TEST(WriteFileBytes, FailureLeavesOldFileWhole) {
  const FailureCase cases[] = {
      {"read-only file",
       [](const TempDir& dir) {
         // Root ignores the mode when writing; the writer must still refuse.
         chmod((dir / "RegInfo.dat").c_str(), 0444);
         return dir / "RegInfo.dat";
       }},
      {"missing folder", [](const TempDir& dir) { return dir / "no/such/folder/RegInfo.dat"; }},
      {"path is a folder",
       [](const TempDir& dir) {
         mkdir((dir / "folder").c_str(), 0700);
         return dir / "folder";
       }},
      {"parent is a file", [](const TempDir& dir) { return dir / "RegInfo.dat/inner"; }},
      {"folder closed even to root",
       [](const TempDir&) { return std::string("/proc/RegInfo.dat"); }},
      {"zero byte in path",
       [](const TempDir& dir) { return dir / std::string("RegInfo.dat\0x", 13); }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir / "RegInfo.dat", "old"));
    const std::string target = c.prepare(dir);
    const std::size_t entries_before = CountEntries(dir.path());
    EXPECT_FALSE(WriteFileBytes(target, "new content"));
    EXPECT_EQ(ReadFileBytes(dir / "RegInfo.dat"), "old");
    EXPECT_EQ(CountEntries(dir.path()), entries_before);
  }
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
  EXPECT_EQ(ReadFileBytes(dir / "locked/RegInfo.dat"), "old");
  EXPECT_EQ(CountEntries(dir / "locked"), 1u);
}

}  // namespace
}  // namespace molvane
