#include "cli/vault_commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/password_input.h"
#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "store/plain_register.h"
#include "text/gbk_codec.h"
#include "vault/secret_bytes.h"
#include "store/sealed_backups.h"
#include "vault/vault_format.h"

namespace molvane {

const char* const kUsage =
    "usage: molvane-vault open SEALED PLAIN     write the plain register of SEALED to PLAIN\n"
    "       molvane-vault seal [--force] PLAIN SEALED\n"
    "                                           write PLAIN sealed to SEALED\n"
    "       molvane-vault titles SEALED         print the titles of SEALED, one per line\n"
    "The password is read from standard input: one line, not echoed on a terminal\n"
    "(seal asks for it twice there). seal refuses a PLAIN that the password opens\n"
    "(sealed already) or that is no plain register, unless --force is given.\n"
    "open writes what one layer of sealing hides: a file sealed twice opens to\n"
    "another sealed file, which open opens in turn.\n"
    "Every command reads both sealed forms. seal writes the legacy form, which\n"
    "every copy of Molvane reads, unless --strong is given: PBKDF2 and AES-256-GCM,\n"
    "which older copies cannot open. upgrade and downgrade keep SEALED as its\n"
    "newest backup (SEALED.bak1) before they replace it; the program then keeps\n"
    "the register in its new form.\n"
    "Each command holds the lock of the registers it reads and writes, and stops\n"
    "when another program holds one of them.\n";

namespace {

void Complain(const std::string& message) {
  std::fputs(("molvane-vault: " + message + "\n").c_str(), stderr);
}

// Whether both paths name one file, so that writing the output would change the input.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return a == b;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The whole input file; false, after saying why, when it is missing,
// unreadable or empty (an empty file is no register, sealed or plain).
bool ReadInput(const std::string& path, SecretBytes& bytes) {
  const long long size = FileSizeOf(path);
  if (size < 0) {
    Complain("cannot read " + path + ": no such file, or not a regular file");
    return false;
  }
  if (size == 0) {
    Complain(path + " is empty: it holds no register");
    return false;
  }
  bytes.get() = ReadFileBytes(path);
  if (bytes.get().empty()) {
    Complain("cannot read " + path);
    return false;
  }
  return true;
}

// The plain register of the sealed file at `path` (either form) and its
// form; false, after saying why, when it cannot be read or opened. The
// sealed bytes and the password stay with the caller, for commands that
// seal again.
bool OpenSealed(const std::string& path, SecretBytes& sealed, SecretBytes& password,
                SecretBytes& plain, VaultFormat& format) {
  if (!ReadInput(path, sealed)) return false;
  if (!ReadPassword(password)) return false;
  std::optional<OpenedVault> opened = OpenAnyVault(sealed.get(), password.get());
  if (opened) {
    plain.get() = std::move(opened->plain);
    format = opened->format;
    return true;
  }
  if (IsPlainRegister(sealed.get())) {
    Complain(path + " is not sealed: it is already a plain register");
  } else {
    Complain("wrong password, or " + path + " is not a sealed register or is damaged");
  }
  return false;
}

bool OpenSealed(const std::string& path, SecretBytes& plain) {
  SecretBytes sealed;
  SecretBytes password;
  VaultFormat format = VaultFormat::kLegacy;
  return OpenSealed(path, sealed, password, plain, format);
}

bool WriteOutput(const std::string& path, std::string_view bytes,
                 std::optional<FilePermissions> permissions = std::nullopt) {
  if (WriteFileBytes(path, bytes, permissions)) return true;
  Complain("cannot write " + path);
  return false;
}

// A file sealed twice opens to sealed bytes, which are written all the same
// (owner-only, as any plain register is) so that they can be opened in turn.
int Open(const Command& command) {
  SecretBytes plain;
  if (!OpenSealed(command.input, plain)) return kExitFailure;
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
  const std::string sealed = SealVaultAs(format, plain.get(), password.get());
  if (sealed.empty()) {
    Complain("cannot seal " + command.input);
    return kExitFailure;
  }
  return WriteOutput(command.output, sealed) ? kExitSuccess : kExitFailure;
}

// The plain text stays in memory: it is never written anywhere.
int Titles(const Command& command) {
  SecretBytes plain;
  if (!OpenSealed(command.input, plain)) return kExitFailure;
  if (!IsPlainRegister(plain.get())) {
    Complain(command.input + " opens to something that is not a plain register: it may be" +
             " sealed more than once (peel it with open)");
    return kExitFailure;
  }
  for (const std::string& title : TitlesIn(plain.get())) {
    const std::string line = GbkToUtf8(title) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

const char* FormName(VaultFormat format) {
  return format == VaultFormat::kStrong ? "strong" : "legacy";
}

// Seals the register at command.input again in `target` under the password
// it opens with, read once. The sealed file it replaces is kept as the
// newest backup first, and the new file is checked to open to the same
// plain register before it takes the old one's place.
int Reseal(const Command& command, VaultFormat target) {
  const std::string& path = command.input;
  SecretBytes sealed;
  SecretBytes password;
  SecretBytes plain;
  VaultFormat format = VaultFormat::kLegacy;
  if (!OpenSealed(path, sealed, password, plain, format)) return kExitFailure;
  if (format == target) {
    Complain(path + " is in the " + FormName(target) + " form already; left as it is");
    return kExitSuccess;
  }
  const std::string resealed = SealVaultAs(target, plain.get(), password.get());
  std::optional<OpenedVault> check = OpenAnyVault(resealed, password.get());
  const bool same = check && check->plain == plain.get();
  if (check) WipeString(check->plain);
  if (resealed.empty() || !same) {
    Complain("cannot seal " + path + " in the " + FormName(target) + " form; left as it is");
    return kExitFailure;
  }
  const FilePermissions permissions = PermissionsOf(path).value_or(OwnerOnly());
  if (!KeepSealedBackup(path, sealed.get(), permissions)) {
    Complain("cannot keep " + path + " as its backup " + BackupPath(path, 1) + "; left as it is");
    return kExitFailure;
  }
  return WriteOutput(path, resealed, permissions) ? kExitSuccess : kExitFailure;
}

// Takes the lock of the register at `path` into `lock`; false, after saying
// so, when another program holds it. Where no lock file can be made the
// command goes on without one.
bool LockRegister(const std::string& path, RegisterLock& lock) {
  lock = RegisterLock::Take(path);
  if (lock.State() != LockState::kHeldElsewhere) return true;
  Complain(path + " is in use by another program (" + LockPathFor(path) + " is locked)");
  return false;
}

}  // namespace

std::optional<Command> ParseCommand(std::span<const char* const> arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view name = arguments[0];
  if (arguments.size() == 2) {
    if (name == "titles") return Command{CommandKind::kTitles, arguments[1], {}};
    if (name == "upgrade") return Command{CommandKind::kUpgrade, arguments[1], {}};
    if (name == "downgrade") return Command{CommandKind::kDowngrade, arguments[1], {}};
  }
  if (name == "open" && arguments.size() == 3) {
    return Command{CommandKind::kOpen, arguments[1], arguments[2]};
  }
  if (name != "seal") return std::nullopt;
  Command seal{CommandKind::kSeal, {}, {}};
  std::size_t next = 1;
  for (; next < arguments.size() && std::string_view(arguments[next]).starts_with("--"); ++next) {
    const std::string_view option = arguments[next];
    bool& flag = option == "--force" ? seal.force : seal.strong;
    if ((option != "--force" && option != "--strong") || flag) return std::nullopt;
    flag = true;
  }
  if (arguments.size() - next != 2) return std::nullopt;
  seal.input = arguments[next];
  seal.output = arguments[next + 1];
  return seal;
}

int RunCommand(const Command& command) {
  const bool writes_elsewhere = !command.output.empty();
  if (writes_elsewhere && SameFile(command.input, command.output)) {
    Complain("the output must not be the input file: " + command.input);
    return kExitUsage;
  }
  // Held until the command has finished.
  RegisterLock input_lock;
  RegisterLock output_lock;
  if (!LockRegister(command.input, input_lock) ||
      (writes_elsewhere && !LockRegister(command.output, output_lock))) {
    return kExitFailure;
  }
  switch (command.kind) {
    case CommandKind::kOpen:
      return Open(command);
    case CommandKind::kSeal:
      return Seal(command);
    case CommandKind::kTitles:
      return Titles(command);
    case CommandKind::kUpgrade:
      return Reseal(command, VaultFormat::kStrong);
    case CommandKind::kDowngrade:
      return Reseal(command, VaultFormat::kLegacy);
  }
  return kExitUsage;
}

}  // namespace molvane
