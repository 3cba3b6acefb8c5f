#pragma once
// The commands of molvane-vault that change a register's password and move
// its entries to and from other password managers. The caller holds the
// register's lock; passwords come from standard input, one per line.

#include <string>

#include "transfer/register_import.h"

namespace molvane {

enum class ExportFormat {
  kCsv,         // this program's CSV
  kKeePassXml,  // KeePass 2 XML
};

// passwd SEALED: reads the current password, then the new one twice;
// keeps the sealed file as the newest backup and seals the register anew.
[[nodiscard]] int ChangePassword(const std::string& register_path);

// export SEALED OUT: writes the register's entries, plain, to OUT, owner-only.
[[nodiscard]] int ExportRegister(const std::string& register_path, const std::string& output_path,
                                 ExportFormat format);

// import SEALED FILE: adds the entries of FILE to the register, made when
// missing (its new password asked twice), all at once or not at all.
[[nodiscard]] int ImportEntries(const std::string& register_path, const std::string& source_path,
                                TakenTitle taken);

}  // namespace molvane
