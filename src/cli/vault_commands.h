#pragma once
// The commands of the command-line companion, molvane-vault.

#include <optional>
#include <span>
#include <string>

namespace molvane {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // wrong password, unreadable input, failed write
inline constexpr int kExitUsage = 2;

enum class CommandKind {
  kOpen,    // open SEALED PLAIN: writes the plain register
  kSeal,       // seal [--force] [--strong] PLAIN SEALED: writes the sealed register
  kTitles,     // titles SEALED: prints the titles, one per line, in UTF-8
  kUpgrade,    // upgrade SEALED: seals SEALED again in the strong form
  kDowngrade,  // downgrade SEALED: seals SEALED again in the legacy form
};

struct Command {
  CommandKind kind;
  std::string input;
  std::string output;    // empty for kTitles, kUpgrade and kDowngrade
  bool force = false;    // kSeal: seal even what is sealed already or no plain register
  bool strong = false;   // kSeal: the strong form instead of the legacy one
};

// The command that the arguments after the program's name spell; nothing
// when they spell none.
[[nodiscard]] std::optional<Command> ParseCommand(std::span<const char* const> arguments);

// Takes the lock of each register named (exit 1 when another program holds
// one), reads the input file and then the password from standard input, and
// carries the command out; the input file is changed only by upgrade and
// downgrade, which keep its sealed form as the newest backup first. Results go to
// standard output, errors to standard error. Gives the exit code.
[[nodiscard]] int RunCommand(const Command& command);

// How the companion is called, for a usage error or --help.
extern const char* const kUsage;

}  // namespace molvane
