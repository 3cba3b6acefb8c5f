#pragma once
// Where an installed copy of the program keeps the user's register. A copy
// that a package or an installer put in place is marked by a file the
// package or installer puts beside it; any other copy (a zip unpacked
// somewhere, a build tree) is portable and keeps its register beside itself.

#include <string>
#include <string_view>

namespace molvane {

// The marker of an installed copy whose executable lies in
// `program_directory` (as ProgramDirectory gives it): on Linux the package's
// share/molvane/installed beside the bin folder, on Windows
// molvane-installed.txt beside the program. Only its existence counts.
[[nodiscard]] std::string InstallMarkerPath(std::string_view program_directory);

// The user's own folder for the register of an installed copy, made when
// missing: $XDG_DATA_HOME/molvane (~/.local/share/molvane by default, new
// folders readable by the owner alone) on Linux, the roaming application
// data folder's Molvane (%APPDATA%\Molvane) on Windows. The path is given
// even when the folder could not be made, so that the start-up's check of
// the folder reports it; it is never the program's own folder.
[[nodiscard]] std::string UserDataDirectory();

}  // namespace molvane
