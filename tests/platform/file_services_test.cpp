#include "platform/file_services.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_services_cases.h"
#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::CountEntries;
using testing::FailureCase;
using testing::TempDir;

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

TEST(ReadLeadingBytes, GivesTheStartOrAllOfAShorterFile) {
  TempDir dir;
  const std::string bytes("a\0b\xff\x81\r\n", 7);
  ASSERT_TRUE(WriteFileBytes(dir / "data", bytes));
  EXPECT_EQ(ReadLeadingBytes(dir / "data", 3), bytes.substr(0, 3));
  EXPECT_EQ(ReadLeadingBytes(dir / "data", 7), bytes);
  EXPECT_EQ(ReadLeadingBytes(dir / "data", 4096), bytes);
  EXPECT_EQ(ReadLeadingBytes(dir / "missing", 4), "");
  EXPECT_EQ(ReadLeadingBytes(dir.path(), 4), "");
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

// Hand-made leftovers of killed writes, as each system's writer names them:
// the target's own and an older version's go; another file's, names that
// only look alike and a folder stay.
TEST(RemoveStaleTemporaries, RemovesOnlyTheTargetsOwnAndOlderVersionsTemporaries) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "register"));
  for (const char* stale : {".RegInfo.dat.molvane-a1B2c3", ".RegInfo.dat.molvane-zz9zz9",
                            ".molvane-a1B2c3"}) {
    ASSERT_TRUE(WriteFileBytes(dir / stale, "left by a killed write"));
  }
  for (const char* kept : {".other.ini.molvane-a1B2c3", ".molvane-short",
                           "RegInfo.dat.molvane-a1B2c3", ".RegInfo.dat.molvane-a1B2c3x"}) {
    ASSERT_TRUE(WriteFileBytes(dir / kept, "kept"));
  }
  testing::MakeFolder(dir / ".RegInfo.dat.molvane-Folder");
  const std::size_t before = CountEntries(dir.path());

  EXPECT_EQ(RemoveStaleTemporaries(target), 3);
  EXPECT_EQ(CountEntries(dir.path()), before - 3);
  EXPECT_EQ(ReadFileBytes(target), "register");
  EXPECT_EQ(RemoveStaleTemporaries(target), 0);
}

TEST(WriteFileBytes, EmptyBytesLeaveAnEmptyFile) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "existing", "something"));
  EXPECT_TRUE(WriteFileBytes(dir / "existing", ""));
  EXPECT_TRUE(WriteFileBytes(dir / "new", ""));
  EXPECT_EQ(FileSizeOf(dir / "existing"), 0);
  EXPECT_EQ(FileSizeOf(dir / "new"), 0);
}

TEST(WriteFileBytes, ReplacesContentLeavesNoTemporary) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "old content, longer than the new"));
  ASSERT_TRUE(WriteFileBytes(target, "new"));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

// The write must fail, leave what was there whole and leave no temporary,
// for the cases of every system and those of this one.
TEST(WriteFileBytes, FailureLeavesOldFileWhole) {
  std::vector<FailureCase> cases = {
      {"missing folder", [](const TempDir& dir) { return dir / "no/such/folder/RegInfo.dat"; }},
      {"path is a folder",
       [](const TempDir& dir) {
         testing::MakeFolder(dir / "folder");
         return dir / "folder";
       }},
      {"parent is a file", [](const TempDir& dir) { return dir / "RegInfo.dat/inner"; }},
      {"zero byte in path",
       [](const TempDir& dir) { return dir / std::string("RegInfo.dat\0x", 13); }},
  };
  for (FailureCase& c : testing::SystemFailureCases()) cases.push_back(std::move(c));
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

// The probe leaves the folder as it found it. No file can be made beside a
// path whose folder is missing or is a file, nor in /proc, which takes no
// file even from root (under Wine it is reached through drive Z:).
TEST(CanWriteBeside, TellsWhetherTheFolderTakesNewFilesLeavingItAsItWas) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "RegInfo.dat", "old"));
  EXPECT_TRUE(CanWriteBeside(dir / "RegInfo.dat"));
  EXPECT_TRUE(CanWriteBeside(dir / "new.dat"));
  EXPECT_EQ(ReadFileBytes(dir / "RegInfo.dat"), "old");
  EXPECT_EQ(CountEntries(dir.path()), 1u);

  EXPECT_FALSE(CanWriteBeside(dir / "no/such/folder/RegInfo.dat"));
  EXPECT_FALSE(CanWriteBeside(dir / "RegInfo.dat/inner"));
  EXPECT_FALSE(CanWriteBeside("/proc/RegInfo.dat"));
  EXPECT_FALSE(CanWriteBeside(dir / std::string("RegInfo.dat\0x", 13)));
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

}  // namespace
}  // namespace molvane
