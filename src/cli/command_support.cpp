#include "cli/command_support.h"

#include <optional>
#include <utility>

#include "cli/password_input.h"
#include "platform/console.h"
#include "platform/file_stamp.h"
#include "register/sealed_register.h"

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
  switch (ReadRegisterFile(path, bytes)) {
    case ReadFault::kNone:
      return true;
    case ReadFault::kMissing:
      Complain("cannot read " + path + ": no such file, or not a regular file");
      return false;
    case ReadFault::kEmpty:
      Complain(path + " is empty: it holds no register");
      return false;
    case ReadFault::kTooLarge:
      Complain(path + " is larger than 1 GiB: no register is, so it is not read");
      return false;
    case ReadFault::kUnreadable:
      break;
  }
  Complain("cannot read " + path);
  return false;
}

bool OpenRegister(const std::string& path, OpenedRegister& opened, const std::string& prompt) {
  opened.form.permissions = PermissionsOf(path).value_or(OwnerOnly());
  if (!ReadInput(path, opened.sealed)) return false;
  if (!ReadPassword(opened.password, prompt)) return false;
  switch (OpenRegisterBytes(opened.sealed.get(), opened.password.get(), opened.plain,
                            opened.form.format)) {
    case RegisterContent::kSealed:
      return true;
    case RegisterContent::kPlain:
      Complain(path + " is not sealed: it is already a plain register");
      return false;
    case RegisterContent::kNeither:
      break;
  }
  Complain("wrong password, or " + path + " is not a sealed register or is damaged");
  return false;
}

bool WriteOutput(const std::string& path, std::string_view bytes,
                 std::optional<FilePermissions> permissions) {
  if (WriteChecked(path, bytes, permissions)) return true;
  Complain("cannot write " + path);
  return false;
}

bool LockRegister(const std::string& path, RegisterLock& lock) {
  lock = LockRegisterFile(path);
  if (lock.State() == LockState::kHeldElsewhere) {
    Complain(path + " is in use by another program (" + LockPathFor(path) + " is locked)");
    return false;
  }
  if (lock.State() == LockState::kRefused) {
    Complain(path + " cannot be locked: " + LockPathFor(path) +
             " cannot be opened or locked, or is not a plain file; another program may hold it");
    return false;
  }
  return true;
}

bool ReplaceRegister(const std::string& path, std::string_view old_sealed, std::string_view plain,
                     std::string_view password, SealedForm form) {
  switch (ReplaceSealedRegister(path, old_sealed, plain, password, form)) {
    case ReplaceFault::kNone:
      return true;
    case ReplaceFault::kSeal:
      Complain("cannot seal " + path + ": the register is not changed");
      return false;
    case ReplaceFault::kBackup:
      Complain("cannot keep a backup of " + path + " beside it: the register is not changed");
      return false;
    case ReplaceFault::kWrite:
      break;
  }
  Complain("cannot write " + path);
  return false;
}

}  // namespace molvane
