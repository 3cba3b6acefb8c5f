#pragma once
// The commands of molvane-vault for a register kept on several computers
// through a sync client: merge the copy the client left into the register,
// and find such copies. The caller holds the lock of both registers.

#include <string>

#include "transfer/register_import.h"

namespace molvane {

// merge TARGET SOURCE: reads TARGET's password, then SOURCE's, and adds the
// entries of SOURCE that TARGET lacks (a conflict skipped, or renamed as
// `taken` says), listing each conflict by its title and the fields that
// differ. TARGET keeps its form, permissions and password; its sealed file
// is kept as the newest backup first, and what replaces it is checked to
// open to the merged register. SOURCE is only read.
[[nodiscard]] int MergeRegister(const std::string& target_path, const std::string& source_path,
                                TakenTitle taken);

// conflicts FOLDER: prints the names of the sync clients' copies of
// "RegInfo.dat" in FOLDER, one per line, without opening any.
[[nodiscard]] int ListSyncCopies(const std::string& folder);

}  // namespace molvane
