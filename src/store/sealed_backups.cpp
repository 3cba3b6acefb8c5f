#include "store/sealed_backups.h"

#include "store/plain_register.h"

namespace molvane {

std::string BackupPath(std::string_view data_path, int generation) {
  return std::string(data_path) + ".bak" + std::to_string(generation);
}

std::string StagedBackupPath(std::string_view data_path) {
  return std::string(data_path) + ".bak.new";
}

bool KeepSealedBackup(std::string_view data_path, std::string_view sealed,
                      FilePermissions permissions) {
  // A plain register among the backups would be readable by anyone who
  // finds the copy; the program never means to keep one.
  if (IsPlainRegister(sealed)) return false;
  const std::string newest = BackupPath(data_path, 1);
  if (FileSizeOf(newest) == static_cast<long long>(sealed.size()) &&
      ReadFileBytes(newest) == sealed) {
    return true;
  }
  // The new copy is whole on disk before any old one moves: a full disk
  // fails here, with every backup where it was.
  const std::string staged = StagedBackupPath(data_path);
  if (!WriteFileBytes(staged, sealed, permissions)) return false;
  for (int generation = kBackupGenerations - 1; generation >= 1; --generation) {
    const std::string older = BackupPath(data_path, generation);
    if (FileSizeOf(older) < 0) continue;
    if (!MoveFileReplacing(older, BackupPath(data_path, generation + 1))) return false;
  }
  return MoveFileReplacing(staged, newest);
}

}  // namespace molvane
