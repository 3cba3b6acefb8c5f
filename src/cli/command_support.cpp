#include "cli/command_support.h"

#include <optional>
#include <utility>

#include "cli/messages.h"
#include "cli/password_input.h"
#include "platform/console.h"
#include "platform/file_stamp.h"
#include "store/plain_register.h"
#include "store/sealed_backups.h"

namespace molvane {

void Complain(const std::string& message) {
  [[maybe_unused]] const bool said =
      WriteText(OutputStream::kStandardError, "molvane-vault: " + message + "\n");
}

// One file is one volume's file of one number (its inode, its file index),
// however its paths are spelled.
bool SameFile(const std::string& a, const std::string& b) {
  const std::optional<FileStamp> first = StampOf(a);
  const std::optional<FileStamp> second = StampOf(b);
  if (!first || !second) return a == b;
  return first->device == second->device && first->inode == second->inode;
}

bool ReadInput(const std::string& path, SecretBytes& bytes) {
  const long long size = FileSizeOf(path);
  if (size < 0) {
    Complain(Say(Text::kNoSuchInput, {path}));
    return false;
  }
  if (size == 0) {
    Complain(Say(Text::kInputEmpty, {path}));
    return false;
  }
  bytes.get() = ReadFileBytes(path);
  if (bytes.get().empty()) {
    Complain(Say(Text::kCannotRead, {path}));
    return false;
  }
  return true;
}

bool OpenRegister(const std::string& path, OpenedRegister& opened, Text prompt) {
  opened.permissions = PermissionsOf(path).value_or(OwnerOnly());
  if (!ReadInput(path, opened.sealed)) return false;
  if (!ReadPassword(opened.password, prompt)) return false;
  std::optional<OpenedVault> vault = OpenAnyVault(opened.sealed.get(), opened.password.get());
  if (vault) {
    opened.plain.get() = std::move(vault->plain);
    opened.format = vault->format;
    return true;
  }
  if (IsPlainRegister(opened.sealed.get())) {
    Complain(Say(Text::kAlreadyPlain, {path}));
  } else {
    Complain(Say(Text::kWrongPassword, {path}));
  }
  return false;
}

bool WriteOutput(const std::string& path, std::string_view bytes,
                 std::optional<FilePermissions> permissions) {
  if (WriteFileBytes(path, bytes, permissions)) return true;
  Complain(Say(Text::kCannotWrite, {path}));
  return false;
}

bool KeepBackup(const std::string& path, std::string_view sealed, FilePermissions permissions) {
  if (KeepSealedBackup(path, sealed, permissions)) return true;
  Complain(Say(Text::kCannotKeepBackup, {path}));
  return false;
}

bool LockRegister(const std::string& path, RegisterLock& lock) {
  lock = RegisterLock::Take(path);
  if (lock.State() != LockState::kHeldElsewhere) return true;
  Complain(Say(Text::kInUse, {path, LockPathFor(path)}));
  return false;
}

}  // namespace molvane
