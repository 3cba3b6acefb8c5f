#pragma once
// The commands of the command-line companion, molvane-vault.

#include <optional>
#include <span>
#include <string>

#include "cli/command_support.h"
#include "cli/transfer_commands.h"

namespace molvane {

enum class CommandKind {
  kOpen,       // open SEALED PLAIN: writes the plain register
  kSeal,       // seal [--force] [--strong] PLAIN SEALED: writes the sealed register
  kTitles,     // titles SEALED: prints the titles, one per line, in UTF-8
  kPasswd,     // passwd SEALED: seals the register under a new password
  kExport,     // export SEALED OUT [--format csv|keepass-xml]: writes the entries, plain
  kImport,     // import [--rename] SEALED FILE: adds the entries of FILE to SEALED
  kUpgrade,    // upgrade SEALED: seals SEALED again in the strong form
  kDowngrade,  // downgrade SEALED: seals SEALED again in the legacy form
  kMerge,      // merge [--rename] TARGET SOURCE: adds the entries of SOURCE to TARGET
  kConflicts,  // conflicts [FOLDER]: lists the sync clients' copies of the register
};

struct Command {
  CommandKind kind;
  std::string input;   // the first path
  std::string output;  // the second path; empty for the commands of one path
  bool force = false;   // kSeal: seal even what is sealed already or no plain register
  bool strong = false;  // kSeal: the strong form instead of the legacy one
  bool rename = false;  // kImport, kMerge: an entry whose title is taken comes in renamed
  ExportFormat format = ExportFormat::kCsv;  // kExport
};

// The command that the arguments after the program's name spell; nothing
// when they spell none. Options may stand anywhere after the name.
[[nodiscard]] std::optional<Command> ParseCommand(std::span<const char* const> arguments);

// Takes the lock of each register named (exit 1 when another program holds
// one; import's and export's other file is no register), reads the input
// file and then the password from standard input, and carries the command
// out; a file that is only read is never changed, and the two files of a
// command must not be one. passwd, import, merge, upgrade and downgrade replace
// their register, keeping its sealed file as the newest backup first, and
// keep the sealed form it was in. Results go to standard output, errors and
// notes to standard error. Gives the exit code.
[[nodiscard]] int RunCommand(const Command& command);

}  // namespace molvane
