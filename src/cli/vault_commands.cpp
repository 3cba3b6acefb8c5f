#include "cli/vault_commands.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/merge_commands.h"
#include "cli/messages.h"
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

namespace {

// A file sealed twice opens to sealed bytes, which are written all the same
// (owner-only, as any plain register is) so that they can be opened in turn.
int Open(const Command& command) {
  OpenedRegister opened;
  if (!OpenRegister(command.input, opened)) return kExitFailure;
  const SecretBytes& plain = opened.plain;
  if (!WriteOutput(command.output, plain.get(), OwnerOnly())) return kExitFailure;
  if (!IsPlainRegister(plain.get())) {
    Complain(Say(Text::kOpenedToNonPlain, {command.input, command.output}));
  }
  return kExitSuccess;
}

// Why `plain` must not be sealed under `password` unless forced; empty when it may be.
std::string SealRefusal(const Command& command, std::string_view plain,
                        std::string_view password) {
  std::optional<OpenedVault> opened = OpenAnyVault(plain, password);
  if (opened) {
    WipeString(opened->plain);
    return Say(Text::kSealedAlready, {command.input});
  }
  if (!IsPlainRegister(plain)) {
    return Say(Text::kNotPlainRegister, {command.input});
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
    Complain(Say(Text::kCannotSeal, {command.input}));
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
    Complain(Say(Text::kTitlesOfNonPlain, {command.input}));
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

std::string FormName(VaultFormat format) {
  return Say(format == VaultFormat::kStrong ? Text::kStrongForm : Text::kLegacyForm);
}

// Seals the register at command.input again in `target` under the password
// it opens with, read once, keeping its permissions; ReplaceRegister keeps
// the old file as the newest backup and checks the new one.
int Reseal(const Command& command, VaultFormat target) {
  const std::string& path = command.input;
  OpenedRegister opened;
  if (!OpenRegister(path, opened)) return kExitFailure;
  if (opened.form.format == target) {
    Complain(Say(Text::kInFormAlready, {path, FormName(target)}));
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
    Complain(Say(Text::kSameFile, {command.input}));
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
