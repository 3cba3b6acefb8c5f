#include "store/sealed_backups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/temp_dir.h"

namespace molvane {
namespace {

using testing::CountEntries;
using testing::TempDir;

class SealedBackups : public ::testing::Test {
 protected:
  [[nodiscard]] std::string Backup(int generation) const { return BackupPath(data_, generation); }

  TempDir dir_;
  const std::string data_ = dir_ / "RegInfo.dat";
};

TEST_F(SealedBackups, AreNamedAfterTheDataFile) {
  EXPECT_EQ(BackupPath("/p/RegInfo.dat", 1), "/p/RegInfo.dat.bak1");
  EXPECT_EQ(BackupPath("/p/RegInfo.dat", 3), "/p/RegInfo.dat.bak3");
}

TEST_F(SealedBackups, TheNewestComesFirstAndTheFourthIsDropped) {
  const std::string generations[] = {"sealed 1", "sealed 2", "sealed 3", "sealed 4"};
  for (const std::string& sealed : generations) {
    ASSERT_TRUE(KeepSealedBackup(data_, sealed, OwnerOnly()));
  }
  EXPECT_EQ(ReadFileBytes(Backup(1)), "sealed 4");
  EXPECT_EQ(ReadFileBytes(Backup(2)), "sealed 3");
  EXPECT_EQ(ReadFileBytes(Backup(3)), "sealed 2");
  EXPECT_EQ(CountEntries(dir_.path()), 3u);
}

// Starting and closing without changes gives the same sealed bytes again,
// which must not push the older generations out.
TEST_F(SealedBackups, TheSameBytesAgainMoveNothing) {
  ASSERT_TRUE(KeepSealedBackup(data_, "old", OwnerOnly()));
  ASSERT_TRUE(KeepSealedBackup(data_, "new", OwnerOnly()));
  ASSERT_TRUE(KeepSealedBackup(data_, "new", OwnerOnly()));
  ASSERT_TRUE(KeepSealedBackup(data_, "new", OwnerOnly()));
  EXPECT_EQ(ReadFileBytes(Backup(1)), "new");
  EXPECT_EQ(ReadFileBytes(Backup(2)), "old");
  EXPECT_EQ(FileSizeOf(Backup(3)), -1);
}

TEST_F(SealedBackups, APlainRegisterIsNeverKept) {
  ASSERT_TRUE(KeepSealedBackup(data_, "sealed 1", OwnerOnly()));
  EXPECT_FALSE(KeepSealedBackup(data_, "[a]\r\nk=v\r\n", OwnerOnly()));
  EXPECT_EQ(ReadFileBytes(Backup(1)), "sealed 1");
  EXPECT_EQ(CountEntries(dir_.path()), 1u);
}

TEST_F(SealedBackups, KeepTheSealedFilesMode) {
  ASSERT_TRUE(WriteFileBytes(data_, "sealed"));
  std::filesystem::permissions(testing::FsPath(data_), std::filesystem::perms(0644));
  ASSERT_TRUE(KeepSealedBackup(data_, "sealed", *PermissionsOf(data_)));
  EXPECT_EQ(PermissionsOf(Backup(1)), PermissionsOf(data_));
}

// A generation that cannot move ends the rotation; every copy stays whole.
TEST_F(SealedBackups, AFailedStepLeavesEveryCopyWhole) {
  ASSERT_TRUE(KeepSealedBackup(data_, "first", OwnerOnly()));
  ASSERT_TRUE(KeepSealedBackup(data_, "second", OwnerOnly()));
  // bak2 cannot take the place of a folder that holds something
  ASSERT_TRUE(std::filesystem::create_directories(testing::FsPath(Backup(3) + "/in")));
  EXPECT_FALSE(KeepSealedBackup(data_, "third", OwnerOnly()));
  EXPECT_EQ(ReadFileBytes(Backup(1)), "second");
  EXPECT_EQ(ReadFileBytes(Backup(2)), "first");
}

}  // namespace
}  // namespace molvane
