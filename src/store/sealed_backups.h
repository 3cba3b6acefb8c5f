#pragma once
// Backups of the sealed register: the last few sealed forms of the data
// file, kept beside it as "RegInfo.dat.bak1" (the newest) to ".bak3". Each
// is a sealed file like any other and opens under the password it was
// sealed with; a plain register is never kept among them.

#include <string>
#include <string_view>

#include "platform/file_services.h"

namespace molvane {

inline constexpr int kBackupGenerations = 3;

// The backup of generation 1 (newest) to kBackupGenerations beside the
// data file: the data file's path followed by ".bak" and the generation.
[[nodiscard]] std::string BackupPath(std::string_view data_path, int generation);

// Where a new backup is written whole before the older ones move on: the
// data file's path followed by ".bak.new". One left there by a killed run is
// a sealed copy like the others, removed with the stale temporaries.
[[nodiscard]] std::string StagedBackupPath(std::string_view data_path);

// Keeps `sealed`, the data file's sealed bytes, as the newest backup with
// `permissions`: the older backups move one generation on ("bak1" becomes
// "bak2" and so on) and the oldest is dropped. When the newest backup holds
// these very bytes already nothing moves, so that runs without changes never
// push a good old copy out. The new copy is written (and flushed) beside them
// first and renamed into place last, so that a write that fails (a full
// disk) moves nothing. Each step is atomic; a step that fails ends the
// rotation, leaving every backup whole, and gives false. Call it while
// holding the register lock. Bytes that read as a plain register are never
// kept (false).
[[nodiscard]] bool KeepSealedBackup(std::string_view data_path, std::string_view sealed,
                                    FilePermissions permissions);

}  // namespace molvane
