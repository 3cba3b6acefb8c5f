// The mode bits of the files molvane-vault writes, where the system has them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/vault_tool.h"
#include "platform/full_disk.h"
#include "store/sealed_backups.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using testing::kPassword;
using testing::kPlain;
using testing::kTypedPassword;
using testing::Line;
using testing::Outcome;
using testing::ReadWholeFile;
using testing::RunTool;
using testing::VaultTool;
using testing::WriteWholeFile;

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

TEST_F(VaultTool, ThePlainOutputOfOpenIsTheOwnersAlone) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  WriteWholeFile(Path("plain.ini"), "old");
  ASSERT_EQ(chmod(Path("plain.ini").c_str(), 0644), 0);
  const Outcome opened =
      RunTool({"open", Path("RegInfo.dat"), Path("plain.ini")}, Line(kTypedPassword));
  EXPECT_EQ(opened.code, 0) << opened.err;
  EXPECT_EQ(ModeOf(Path("plain.ini")), 0600u);
}

TEST_F(VaultTool, UpgradeAndDowngradeKeepTheRegistersMode) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  ASSERT_EQ(chmod(Path("RegInfo.dat").c_str(), 0640), 0);
  for (const char* command : {"upgrade", "downgrade"}) {
    SCOPED_TRACE(command);
    const Outcome outcome = RunTool({command, Path("RegInfo.dat")}, Line(kTypedPassword));
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(ModeOf(Path("RegInfo.dat")), 0640u);
  }
}

// Three backups are in place and the disk has no room for another copy of
// the register: passwd fails, and every backup is where it was.
TEST_F(VaultTool, PasswdOnAFullDiskRotatesNoBackupAway) {
  const std::string register_path = Path("RegInfo.dat");
  const std::string sealed = SealVault(kPlain + std::string(16384, ' '), kPassword);
  WriteWholeFile(register_path, sealed);
  const std::string backups[] = {"sealed 1", "sealed 2", "sealed 3"};
  for (int generation = 1; generation <= 3; ++generation) {
    WriteWholeFile(BackupPath(register_path, generation), backups[generation - 1]);
  }
  Outcome outcome;
  {
    const testing::FileSizeLimit full_disk(4096);
    outcome = RunTool({"passwd", register_path}, Line(kTypedPassword) + "new\nnew\n");
  }
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("cannot keep a backup"), std::string::npos) << outcome.err;
  EXPECT_EQ(ReadWholeFile(register_path), sealed);
  for (int generation = 1; generation <= 3; ++generation) {
    EXPECT_EQ(ReadWholeFile(BackupPath(register_path, generation)), backups[generation - 1]);
  }
}

TEST_F(VaultTool, MergeKeepsTheTargetsMode) {
  WriteWholeFile(Path("RegInfo.dat"), SealVault(kPlain, kPassword));
  WriteWholeFile(Path("copy.dat"), SealVault("[Shop]\r\n", kPassword));
  ASSERT_EQ(chmod(Path("RegInfo.dat").c_str(), 0640), 0);
  const Outcome merged = RunTool({"merge", Path("RegInfo.dat"), Path("copy.dat")},
                                 Line(kTypedPassword) + Line(kTypedPassword));
  EXPECT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(ModeOf(Path("RegInfo.dat")), 0640u);
}

}  // namespace
}  // namespace molvane
