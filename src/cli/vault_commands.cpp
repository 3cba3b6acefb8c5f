#include "cli/vault_commands.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/merge_commands.h"
#include "cli/password_input.h"
#include "cli/transfer_commands.h"
#include "platform/console.h"
#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "register/sealed_register.h"
#include "store/plain_register.h"
#include "text/gbk_codec.h"
#include "vault/secret_bytes.h"
#include "vault/vault_format.h"

namespace molvane {

const char* const kUsage =
    "usage: molvane-vault open SEALED PLAIN     write the plain register of SEALED to PLAIN\n"
    "       molvane-vault seal [--force] [--strong] PLAIN SEALED\n"
    "                                           write PLAIN sealed to SEALED\n"
    "       molvane-vault titles SEALED         print the titles of SEALED, one per line\n"
    "       molvane-vault passwd SEALED         seal SEALED under a new password\n"
    "       molvane-vault export SEALED OUT [--format csv|keepass-xml]\n"
    "                                           write the entries of SEALED, plain, to OUT\n"
    "       molvane-vault import [--rename] SEALED FILE\n"
    "                                           add the entries of the CSV FILE to SEALED\n"
    "       molvane-vault upgrade SEALED        seal SEALED again in the strong form\n"
    "       molvane-vault downgrade SEALED      seal SEALED again in the legacy form\n"
    "       molvane-vault merge [--rename] TARGET SOURCE\n"
    "                                           add the entries of SOURCE to TARGET\n"
    "       molvane-vault conflicts [FOLDER]    list the sync clients' copies of\n"
    "                                           RegInfo.dat in FOLDER (default: here)\n"
    "The password is read from standard input: one line, not echoed on a terminal\n"
    "(seal asks for it twice there). seal refuses a PLAIN that the password opens\n"
    "(sealed already) or that is no plain register, unless --force is given.\n"
    "open writes what one layer of sealing hides: a file sealed twice opens to\n"
    "another sealed file, which open opens in turn.\n"
    "passwd reads the current password, then the new one twice; import into a\n"
    "SEALED that does not exist makes it, reading its new password twice.\n"
    "export writes this program's CSV or KeePass 2 XML, by OUT's extension\n"
    "(.csv, .xml) unless --format is given. import reads this program's CSV or a\n"
    "KeePassXC CSV export; an entry whose title SEALED has is skipped, or with\n"
    "--rename added as \"title (2)\".\n"
    "Every command reads both sealed forms. seal writes the legacy form, which\n"
    "every copy of Molvane reads, unless --strong is given: PBKDF2 and AES-256-GCM,\n"
    "which older copies cannot open. passwd and import keep the form SEALED is\n"
    "in (a new SEALED is legacy); upgrade and downgrade change it. All four keep\n"
    "the sealed file as it was as SEALED.bak1 before they replace it; the program\n"
    "then keeps the register in the form it finds.\n"
    "Each command holds the lock of the registers it reads and writes, and stops\n"
    "when another program holds one of them.\n"
    "merge reads TARGET's password, then SOURCE's, and adds each entry of SOURCE\n"
    "whose title TARGET lacks; an entry whose title TARGET has with other values\n"
    "is a conflict, listed by title and fields and skipped, or with --rename added\n"
    "as \"title (2)\". TARGET keeps its form and password and is kept as\n"
    "TARGET.bak1 first; SOURCE is never changed. conflicts opens no file.\n";

namespace {

// A file sealed twice opens to sealed bytes, which are written all the same
// (owner-only, as any plain register is) so that they can be opened in turn.
int Open(const Command& command) {
  OpenedRegister opened;
  if (!OpenRegister(command.input, opened)) return kExitFailure;
  const SecretBytes& plain = opened.plain;
  if (!WriteOutput(command.output, plain.get(), OwnerOnly())) return kExitFailure;
  if (!IsPlainRegister(plain.get())) {
    Complain("note: " + command.input + " opened to something that is not a plain register;" +
             " if it was sealed more than once, open " + command.output + " in turn");
  }
  return kExitSuccess;
}

// Why `plain` must not be sealed under `password` unless forced; empty when it may be.
std::string SealRefusal(const Command& command, std::string_view plain,
                        std::string_view password) {
  std::optional<OpenedVault> opened = OpenAnyVault(plain, password);
  if (opened) {
    WipeString(opened->plain);
    return command.input + " opens with this password: it is sealed already" +
           " (--force seals it once more)";
  }
  if (!IsPlainRegister(plain)) {
    return command.input + " is not a plain register (--force seals it all the same)";
  }
  return {};
}

int Seal(const Command& command) {
  SecretBytes plain;
  SecretBytes password;
  if (!ReadInput(command.input, plain)) return kExitFailure;
  if (!ReadNewPassword(password)) return kExitFailure;
  if (!command.force) {
    const std::string refusal = SealRefusal(command, plain.get(), password.get());
    if (!refusal.empty()) {
      Complain(refusal);
      return kExitFailure;
    }
  }
  const VaultFormat format = command.strong ? VaultFormat::kStrong : VaultFormat::kLegacy;
  const std::string sealed = SealChecked(plain.get(), password.get(), format);
  if (sealed.empty()) {
    Complain("cannot seal " + command.input);
    return kExitFailure;
  }
  return WriteOutput(command.output, sealed) ? kExitSuccess : kExitFailure;
}

// The plain text stays in memory: it is never written anywhere.
int Titles(const Command& command) {
  OpenedRegister opened;
  if (!OpenRegister(command.input, opened)) return kExitFailure;
  const SecretBytes& plain = opened.plain;
  if (!IsPlainRegister(plain.get())) {
    Complain(command.input + " opens to something that is not a plain register: it may be" +
             " sealed more than once (peel it with open)");
    return kExitFailure;
  }
  std::string lines;
  for (const std::string& title : TitlesIn(plain.get())) lines += GbkToUtf8(title) + "\n";
  return WriteText(OutputStream::kStandardOutput, lines) ? kExitSuccess : kExitFailure;
}

// Each command's name and the number of paths it takes.
struct Shape {
  std::string_view name;
  CommandKind kind;
  std::size_t paths;
};
constexpr Shape kShapes[] = {
    {"open", CommandKind::kOpen, 2},     {"seal", CommandKind::kSeal, 2},
    {"titles", CommandKind::kTitles, 1}, {"passwd", CommandKind::kPasswd, 1},
    {"export", CommandKind::kExport, 2}, {"import", CommandKind::kImport, 2},
    {"upgrade", CommandKind::kUpgrade, 1}, {"downgrade", CommandKind::kDowngrade, 1},
    {"merge", CommandKind::kMerge, 2},     {"conflicts", CommandKind::kConflicts, 1},
};

// The switch of `command` that `option` names, when the command takes it.
bool* SwitchNamed(std::string_view option, Command& command) {
  if (command.kind == CommandKind::kSeal && option == "--force") return &command.force;
  if (command.kind == CommandKind::kSeal && option == "--strong") return &command.strong;
  if ((command.kind == CommandKind::kImport || command.kind == CommandKind::kMerge) &&
      option == "--rename") {
    return &command.rename;
  }
  return nullptr;
}

std::optional<ExportFormat> FormatNamed(std::string_view name) {
  if (name == "csv") return ExportFormat::kCsv;
  if (name == "keepass-xml") return ExportFormat::kKeePassXml;
  return std::nullopt;
}

// The format that the output's extension names, in any letter case.
std::optional<ExportFormat> FormatOfName(std::string_view path) {
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
  std::string extension(path.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "csv") return ExportFormat::kCsv;
  if (extension == "xml") return ExportFormat::kKeePassXml;
  return std::nullopt;
}

const char* FormName(VaultFormat format) {
  return format == VaultFormat::kStrong ? "strong" : "legacy";
}

// Seals the register at command.input again in `target` under the password
// it opens with, read once, keeping its permissions; ReplaceRegister keeps
// the old file as the newest backup and checks the new one.
int Reseal(const Command& command, VaultFormat target) {
  const std::string& path = command.input;
  OpenedRegister opened;
  if (!OpenRegister(path, opened)) return kExitFailure;
  if (opened.form.format == target) {
    Complain(path + " is in the " + FormName(target) + " form already; left as it is");
    return kExitSuccess;
  }
  const SealedForm form{target, opened.form.permissions};
  return ReplaceRegister(path, opened.sealed.get(), opened.plain.get(), opened.password.get(), form)
             ? kExitSuccess
             : kExitFailure;
}

}  // namespace

std::optional<Command> ParseCommand(std::span<const char* const> arguments) {
  if (arguments.empty()) return std::nullopt;
  const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes), [&](const Shape& s) {
    return s.name == std::string_view(arguments[0]);
  });
  if (shape == std::end(kShapes)) return std::nullopt;
  Command command{shape->kind, {}, {}};
  std::vector<std::string> paths;
  std::optional<std::string_view> format;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (bool* flag = SwitchNamed(argument, command)) {
      if (*flag) return std::nullopt;
      *flag = true;
    } else if (argument == "--format" && command.kind == CommandKind::kExport && !format &&
               i + 1 < arguments.size()) {
      format = arguments[++i];
    } else if (argument.starts_with("--")) {
      return std::nullopt;
    } else {
      paths.emplace_back(argument);
    }
  }
  if (command.kind == CommandKind::kConflicts && paths.empty()) paths.emplace_back(".");
  if (paths.size() != shape->paths) return std::nullopt;
  command.input = paths[0];
  if (paths.size() > 1) command.output = paths[1];
  if (command.kind == CommandKind::kExport) {
    const auto chosen = format ? FormatNamed(*format) : FormatOfName(command.output);
    if (!chosen) return std::nullopt;
    command.format = *chosen;
  }
  return command;
}

namespace {

int Dispatch(const Command& command) {
  switch (command.kind) {
    case CommandKind::kOpen:
      return Open(command);
    case CommandKind::kSeal:
      return Seal(command);
    case CommandKind::kTitles:
      return Titles(command);
    case CommandKind::kPasswd:
      return ChangePassword(command.input);
    case CommandKind::kExport:
      return ExportRegister(command.input, command.output, command.format);
    case CommandKind::kImport:
      return ImportEntries(command.input, command.output,
                           command.rename ? TakenTitle::kRename : TakenTitle::kSkip);
    case CommandKind::kUpgrade:
      return Reseal(command, VaultFormat::kStrong);
    case CommandKind::kDowngrade:
      return Reseal(command, VaultFormat::kLegacy);
    case CommandKind::kMerge:
      return MergeRegister(command.input, command.output,
                           command.rename ? TakenTitle::kRename : TakenTitle::kSkip);
    case CommandKind::kConflicts:
      return ListSyncCopies(command.input);
  }
  return kExitUsage;
}

// A lock file stays only beside a register that exists: a command that
// never wrote its output (refused, or failed) takes the lock file it made
// away with it.
void Unlock(const std::string& path, RegisterLock& lock) {
  if (FileSizeOf(path) < 0) lock.ReleaseRemovingFile();
}

}  // namespace

int RunCommand(const Command& command) {
  if (!command.output.empty() && SameFile(command.input, command.output)) {
    Complain("the two files must not be one: " + command.input);
    return kExitUsage;
  }
  // conflicts reads names only: it opens no register and locks none.
  if (command.kind == CommandKind::kConflicts) return Dispatch(command);
  // Held until the command has finished.
  // Both files of open and seal are registers, one plain and one sealed, and
  // both of merge; the CSV or XML file of import and export is none.
  const bool two_registers = command.kind == CommandKind::kOpen ||
                             command.kind == CommandKind::kSeal ||
                             command.kind == CommandKind::kMerge;
  RegisterLock first_lock;
  RegisterLock second_lock;
  if (!LockRegister(command.input, first_lock) ||
      (two_registers && !LockRegister(command.output, second_lock))) {
    Unlock(command.input, first_lock);
    return kExitFailure;
  }
  const int result = Dispatch(command);
  Unlock(command.input, first_lock);
  if (two_registers) Unlock(command.output, second_lock);
  return result;
}

}  // namespace molvane
