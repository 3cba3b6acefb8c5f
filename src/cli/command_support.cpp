#include "cli/command_support.h"

#include <optional>
#include <utility>

#include "cli/messages.h"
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

namespace {

// True when nothing is at fault; false after saying what is.
bool SayReadFault(const std::string& path, ReadFault fault) {
  switch (fault) {
    case ReadFault::kNone:
      return true;
    case ReadFault::kMissing:
      Complain(Say(Text::kNoSuchInput, {path}));
      return false;
    case ReadFault::kEmpty:
      Complain(Say(Text::kInputEmpty, {path}));
      return false;
    case ReadFault::kTooLarge:
      Complain(Say(Text::kInputTooLarge, {path}));
      return false;
    case ReadFault::kUnreadable:
      break;
  }
  Complain(Say(Text::kCannotRead, {path}));
  return false;
}

}  // namespace

bool ReadInput(const std::string& path, SecretBytes& bytes) {
  return SayReadFault(path, ReadRegisterFile(path, bytes));
}

bool OpenRegister(const std::string& path, OpenedRegister& opened, Text prompt) {
  opened.form.permissions = PermissionsOf(path).value_or(OwnerOnly());
  // The start of the file, before the password is asked, so that a file
  // that cannot be a register is refused, as it always was, before the prompt.
  RegisterLead lead;
  if (!SayReadFault(path, ReadRegisterLead(path, lead))) return false;
  if (!ReadPassword(opened.password, prompt)) return false;
  // A file that no password opens is refused on its start: a file of up to
  // a gigabyte would cost that much memory and time to read whole.
  if (MightHoldRegister(lead, opened.password.get())) {
    if (!ReadInput(path, opened.sealed)) return false;
    switch (OpenRegisterBytes(opened.sealed.get(), opened.password.get(), opened.plain,
                              opened.form.format)) {
      case RegisterContent::kSealed:
        return true;
      case RegisterContent::kPlain:
        Complain(Say(Text::kAlreadyPlain, {path}));
        return false;
      case RegisterContent::kNeither:
        break;
    }
  }
  Complain(Say(Text::kWrongPassword, {path}));
  return false;
}

bool WriteOutput(const std::string& path, std::string_view bytes,
                 std::optional<FilePermissions> permissions) {
  if (WriteChecked(path, bytes, permissions)) return true;
  Complain(Say(Text::kCannotWrite, {path}));
  return false;
}

bool LockRegister(const std::string& path, RegisterLock& lock) {
  lock = LockRegisterFile(path);
  if (lock.State() == LockState::kHeldElsewhere) {
    Complain(Say(Text::kInUse, {path, LockPathFor(path)}));
    return false;
  }
  if (lock.State() == LockState::kRefused) {
    Complain(Say(Text::kLockRefused, {path, LockPathFor(path)}));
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
      Complain(Say(Text::kCannotSealUnchanged, {path}));
      return false;
    case ReplaceFault::kBackup:
      Complain(Say(Text::kCannotKeepBackup, {path}));
      return false;
    case ReplaceFault::kWrite:
      break;
  }
  Complain(Say(Text::kCannotWrite, {path}));
  return false;
}

}  // namespace molvane
