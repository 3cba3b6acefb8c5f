#include "store/sealed_backups.h"

#include "store/plain_register.h"

namespace molvane {

std::string BackupPath(std::string_view data_path, int generation) {
  return std::string(data_path) + ".bak" + std::to_string(generation);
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
  for (int generation = kBackupGenerations - 1; generation >= 1; --generation) {
    const std::string older = BackupPath(data_path, generation);
    if (FileSizeOf(older) < 0) continue;
    if (!MoveFileReplacing(older, BackupPath(data_path, generation + 1))) return false;
  }
  return WriteFileBytes(newest, sealed, permissions);
}

}  // namespace molvane
