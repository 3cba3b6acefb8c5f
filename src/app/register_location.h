#pragma once
// Which folder holds the register of this copy of the program.

#include <string>
#include <string_view>

namespace molvane {

// The folder of the register for the program whose executable lies in
// `program_directory`: the user's data folder (UserDataDirectory) when a
// package or installer marked the copy as installed, otherwise the
// program's own folder. A portable copy never moves to the data folder, and
// an installed one never uses its own folder.
[[nodiscard]] std::string RegisterDirectory(std::string_view program_directory);

}  // namespace molvane
