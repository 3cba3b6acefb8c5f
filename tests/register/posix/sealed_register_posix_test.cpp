#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/full_disk.h"
#include "platform/temp_dir.h"
#include "register/sealed_register.h"
#include "store/sealed_backups.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Three backups are in place and the disk has no room for a fourth copy:
// keeping a backup fails, and not one of the three has moved.
TEST(SealedRegisterOnPosix, AFullDiskRotatesNoBackupAway) {
  TempDir dir;
  const std::string path = dir / "RegInfo.dat";
  const std::string old_backups[] = {"sealed 1", "sealed 2", "sealed 3"};
  for (int generation = 1; generation <= kBackupGenerations; ++generation) {
    ASSERT_TRUE(WriteFileBytes(BackupPath(path, generation), old_backups[generation - 1]));
  }
  const std::string plain(8192, 'x');
  const std::string sealed = SealVaultAs(VaultFormat::kLegacy, plain, "pw");
  {
    const testing::FileSizeLimit full_disk(4096);
    EXPECT_FALSE(KeepSealedBackup(path, sealed, OwnerOnly()));
    EXPECT_EQ(ReplaceSealedRegister(path, sealed, plain, "new", {}), ReplaceFault::kBackup);
  }
  for (int generation = 1; generation <= kBackupGenerations; ++generation) {
    EXPECT_EQ(ReadFileBytes(BackupPath(path, generation)), old_backups[generation - 1]);
  }
  EXPECT_EQ(FileSizeOf(StagedBackupPath(path)), -1);
}

// A lock file that is there but cannot be used keeps everyone out: it may
// be another program's. Only a folder that takes no lock file runs without.
TEST(SealedRegisterOnPosix, ALockFileThatCannotBeUsedKeepsTheProgramOut) {
  TempDir dir;
  const std::string path = dir / "RegInfo.dat";
  const std::string lock_path = LockPathFor(path);

  std::filesystem::create_directory(testing::FsPath(lock_path));
  EXPECT_EQ(LockRegisterFile(path, 0ms).State(), LockState::kRefused);
  std::filesystem::remove(testing::FsPath(lock_path));

  // A dangling link would have the lock file made wherever it points.
  const std::string target = dir / "elsewhere";
  ASSERT_EQ(symlink(target.c_str(), lock_path.c_str()), 0);
  EXPECT_EQ(LockRegisterFile(path, 0ms).State(), LockState::kRefused);
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(target)));
  ASSERT_TRUE(WriteFileBytes(target, ""));
  EXPECT_EQ(LockRegisterFile(path, 0ms).State(), LockState::kRefused);
  std::filesystem::remove(testing::FsPath(lock_path));

  ASSERT_TRUE(WriteFileBytes(lock_path, ""));
  ASSERT_EQ(chmod(lock_path.c_str(), 0), 0);
  if (geteuid() != 0) {  // root opens any file
    EXPECT_EQ(LockRegisterFile(path, 0ms).State(), LockState::kRefused);
  }
}

}  // namespace
}  // namespace molvane
