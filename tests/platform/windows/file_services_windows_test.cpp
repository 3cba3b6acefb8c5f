#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/file_services.h"
#include "platform/file_services_cases.h"
#include "platform/file_stamp.h"
#include "platform/program_path.h"
#include "platform/temp_dir.h"

namespace molvane {

namespace testing {

std::vector<FailureCase> SystemFailureCases() {
  return {
      {"read-only attribute",
       [](const TempDir& dir) {
         // Replacing by rename ignores the attribute for an administrator
         // (and under Wine for root); the writer must still refuse.
         const std::wstring path = FsPath(dir / "RegInfo.dat").wstring();
         SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
         return dir / "RegInfo.dat";
       }},
      {"backslashes and a missing folder",
       [](const TempDir& dir) { return dir.path() + "\\no\\such\\RegInfo.dat"; }},
      {"path that is not UTF-8", [](const TempDir& dir) { return dir / "Reg\xC4\xE3.dat"; }},
  };
}

}  // namespace testing

namespace {

using testing::CountEntries;
using testing::FsPath;
using testing::TempDir;

// "测" and "😀" (outside the GBK repertoire, and outside UTF-16's first plane).
constexpr const char* kWideName = "\xE6\xB5\x8B\xF0\x9F\x98\x80";

TEST(WindowsFileServices, WorkInAFolderNamedOutsideTheCodePage) {
  TempDir dir;
  const std::string folder = dir / kWideName;
  testing::MakeFolder(folder);
  const std::string target = folder + "/" + kWideName + ".dat";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  ASSERT_TRUE(WriteFileBytes(target, "new"));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(FileSizeOf(target), 3);
  EXPECT_TRUE(StampOf(target).has_value());
  EXPECT_EQ(CountEntries(folder), 1u);
  // The name reached the system as those characters, not as "?".
  EXPECT_TRUE(std::filesystem::exists(FsPath(folder) / FsPath(std::string(kWideName) + ".dat")));
}

TEST(WindowsFileServices, WorkBeyondTheOldPathLimit) {
  TempDir dir;
  std::string folder = dir.path();
  for (int level = 0; level < 6; ++level) {
    folder += "/" + std::string(60, static_cast<char>('a' + level));
    testing::MakeFolder(folder);
  }
  const std::string target = folder + "/RegInfo.dat";
  ASSERT_GT(target.size(), 300u);
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  ASSERT_TRUE(WriteFileBytes(target, "new"));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(FileSizeOf(target), 3);
}

// A file that another program holds open without sharing is a failure,
// reported after a short while, not waited for.
TEST(WindowsFileServices, FileHeldWithoutSharingIsAFailure) {
  TempDir dir;
  const std::string target = dir / "RegInfo.dat";
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  const HANDLE held = CreateFileW(FsPath(target).wstring().c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto start = std::chrono::steady_clock::now();
  const bool written = WriteFileBytes(target, "new");
  const auto waited = std::chrono::steady_clock::now() - start;
  CloseHandle(held);
  EXPECT_FALSE(written);
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(ReadFileBytes(target), "old");
  EXPECT_EQ(CountEntries(dir.path()), 1u);
}

// Two files are told apart by their file index, which the C runtime's stat
// gives as 0 for every file; a replacement is a new file.
TEST(WindowsFileStamp, TellsFilesApartByTheirIndex) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir / "one", "same"));
  ASSERT_TRUE(WriteFileBytes(dir / "two", "same"));
  const auto one = StampOf(dir / "one");
  const auto two = StampOf(dir / "two");
  ASSERT_TRUE(one && two);
  EXPECT_NE(one->inode, two->inode);
  ASSERT_TRUE(WriteFileBytes(dir / "one", "same"));
  EXPECT_NE(StampOf(dir / "one"), one);
  EXPECT_FALSE(StampOf(dir.path()).has_value());  // a folder is not a file
}

TEST(WindowsProgramDirectory, HoldsTheRunningProgram) {
  const std::string folder = ProgramDirectory();
  EXPECT_GT(FileSizeOf(folder + "/" + MOLVANE_TEST_PROGRAM), 0) << folder;
}

}  // namespace
}  // namespace molvane
