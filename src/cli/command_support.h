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
#include "vault/secret_bytes.h"
#include "vault/vault_format.h"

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
  FilePermissions permissions;  // the sealed file's
  VaultFormat format = VaultFormat::kLegacy;  // the sealed form it was found in
};

// Reads the sealed register at `path` and then its password from standard
// input (asking with `prompt` on a terminal), and opens it in whichever
// sealed form it is; false, after saying why, when it cannot be read or
// opened.
[[nodiscard]] bool OpenRegister(const std::string& path, OpenedRegister& opened,
                                Text prompt = Text::kPasswordPrompt);

// Replaces the file at `path` with `bytes`; false, after saying so, when it cannot.
[[nodiscard]] bool WriteOutput(const std::string& path, std::string_view bytes,
                               std::optional<FilePermissions> permissions = std::nullopt);

// Keeps the sealed file at `path`, as it is now, as its newest backup before
// the register is replaced; the backup is what lets a user undo a change or
// get back in after forgetting a new password, so nothing is replaced
// without it. False, after saying so, when it cannot be kept.
[[nodiscard]] bool KeepBackup(const std::string& path, std::string_view sealed,
                              FilePermissions permissions);

// Takes the lock of the register at `path` into `lock`; false, after saying
// so, when another program holds it. Where no lock file can be made the
// command goes on without one.
[[nodiscard]] bool LockRegister(const std::string& path, RegisterLock& lock);

}  // namespace molvane
