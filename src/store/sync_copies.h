#pragma once
// The copies of the register that sync clients leave beside it when two
// computers changed it between two syncs. They are known by name alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// Whether `name` is how a sync client names its copy of the file called
// `register_name` ("RegInfo.dat") in the same folder. Stem and extension
// match in any ASCII letter case, as the systems that name them do:
//   "RegInfo (Ann's conflicted copy 2024-05-01).dat"  Dropbox
//   "RegInfo (conflicted copy 2024-05-01 093612).dat" Nextcloud, ownCloud
//   "RegInfo_conflict-20240501-093612.dat"            older ownCloud clients
//   "RegInfo-LAPTOP.dat"                              OneDrive (the computer's name)
//   "RegInfo.sync-conflict-20240501-093612-ABCDEFG.dat" Syncthing
//   "RegInfo (1).dat"                                 Google Drive, copies made on Windows
// and a parenthesis holding "conflict" in any case ("(Case Conflict)") or
// "冲突" (UTF-8: the word of clients set to Chinese).
[[nodiscard]] bool IsSyncCopyOf(std::string_view name, std::string_view register_name);

// The names in `folder` that IsSyncCopyOf takes for copies of
// `register_name`, sorted by their bytes; nullopt when the folder cannot be
// read. No file is opened.
[[nodiscard]] std::optional<std::vector<std::string>> SyncCopiesIn(std::string_view folder,
                                                                   std::string_view register_name);

}  // namespace molvane
