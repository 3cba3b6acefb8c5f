#pragma once
// What the commands of molvane-vault share: their messages, reading their
// inputs, opening a sealed register, writing their outputs, and the lock of
// the registers they touch.

#include <optional>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "register/sealed_register.h"
#include "vault/secret_bytes.h"

namespace molvane {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // wrong password, unreadable input, failed write
inline constexpr int kExitUsage = 2;

// Writes "molvane-vault: " and the message, a line of its own, to standard error.
void Complain(const std::string& message);

// Whether both paths name one file, so that writing one would change the other.
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);

// The whole input file; false, after saying why, when it is missing,
// unreadable or empty (an empty file is no register, sealed or plain).
[[nodiscard]] bool ReadInput(const std::string& path, SecretBytes& bytes);

// A sealed register read and opened, with what it takes to seal it again.
struct OpenedRegister {
  SecretBytes sealed;
  SecretBytes password;
  SecretBytes plain;
  SealedForm form;  // the sealed form it was found in, and the sealed file's permissions
};

// Reads the start of the sealed register at `path` and then its password
// from standard input (asking with `prompt` on a terminal), and, when the
// start might open under it, the whole file, which it opens in whichever
// sealed form it is; false, after saying why, when it cannot be read or
// opened.
[[nodiscard]] bool OpenRegister(const std::string& path, OpenedRegister& opened,
                                Text prompt = Text::kPasswordPrompt);

// Replaces the file at `path` with `bytes` and reads it back; false, after
// saying so, when it cannot or the file does not hold the bytes.
[[nodiscard]] bool WriteOutput(const std::string& path, std::string_view bytes,
                               std::optional<FilePermissions> permissions = std::nullopt);

// Puts `plain`, sealed under `password` in `form`, in the place of the
// register at `path` (ReplaceSealedRegister): the sealed file as it is now,
// `old_sealed` (empty for a new register), is kept as the newest backup
// first, since the backup is what lets a user undo a change or get back in
// after forgetting a new password; the seal is checked to open again before
// it is written and the file is read back after. False, after saying so,
// when any step fails; the register is then as it was.
[[nodiscard]] bool ReplaceRegister(const std::string& path, std::string_view old_sealed,
                                   std::string_view plain, std::string_view password,
                                   SealedForm form);

// Takes the lock of the register at `path` into `lock`, waiting a moment
// for a holder that is about to let go, and removes what killed runs left
// beside it; false, after saying so, when another program holds it or its
// lock file cannot be used. Where no lock file can be made the command goes
// on without one.
[[nodiscard]] bool LockRegister(const std::string& path, RegisterLock& lock);

}  // namespace molvane
