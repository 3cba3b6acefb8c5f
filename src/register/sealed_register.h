#pragma once
// The whole life of a sealed register on disk, below any front end: its
// lock, reading and opening it in either sealed form, the backups, the
// leftovers of killed runs, and sealing it again in the form and mode it was
// kept in, each write checked by reading it back. The window's unlock and
// lock and every command of the companion go through these calls; they show
// nothing and ask nothing, so the callers keep their own prompts and texts.
//
// A register's usual life: LockRegisterFile, ReadRegisterFile, then
// OpenRegisterBytes under the password; a front end that edits the plain
// file writes it back with WritePlainRegister and seals it again with
// SealRegisterInPlace, and one that changes it in memory puts the new plain
// text in place, sealed, with ReplaceSealedRegister. Passwords and plain
// texts stay in SecretBytes, which wipes them.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "vault/secret_bytes.h"
#include "vault/strong_vault.h"
#include "vault/vault_format.h"

namespace molvane {

// No register is this large: a larger file is refused before it is read.
inline constexpr long long kLargestRegisterFile = 1LL << 30;

// How long a start waits for the lock that a program still sealing holds.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

// How the sealed file is kept between runs, which a new seal keeps: its form
// and who may read it.
struct SealedForm {
  VaultFormat format = VaultFormat::kLegacy;  // a new register gets the legacy form
  FilePermissions permissions = OwnerOnly();

  friend bool operator==(const SealedForm&, const SealedForm&) = default;
};

// Takes the lock of the register at `path`, trying again for up to
// `patience` while another program holds it. With the lock taken, the
// leftovers of killed runs beside the register go (RemoveLeftovers).
[[nodiscard]] RegisterLock LockRegisterFile(std::string_view path,
                                            std::chrono::milliseconds patience = kLockPatience);

// Whether the lock keeps this program away from the register: another
// program holds it, or a lock file is there that cannot be used. Where no
// lock file can be made at all (a read-only folder) the program goes on.
[[nodiscard]] bool LockedOut(const RegisterLock& lock);

// Removes what killed writes left beside the register at `path`: temporary
// files of the register and of its backups, and a staged backup. A write in
// progress would lose its file, so nothing goes unless `lock` is held.
// Gives how many files went.
int RemoveLeftovers(std::string_view path, const RegisterLock& lock);

enum class ReadFault {
  kNone,
  kMissing,     // no regular file there
  kEmpty,       // an empty file holds no register, sealed or plain
  kTooLarge,    // beyond kLargestRegisterFile
  kUnreadable,  // there, but it could not be read whole
};

// The whole file at `path` into `bytes`, refused without reading it when it
// cannot be a register.
[[nodiscard]] ReadFault ReadRegisterFile(std::string_view path, SecretBytes& bytes);

// How much of a register file is read to judge it before it is read whole:
// the vault's lead and enough text to tell a plain register from a sealed one.
inline constexpr std::size_t kRegisterLeadSize = 4096;
static_assert(kRegisterLeadSize >= kVaultLeadSize);

// The start of a register file and the file's size.
struct RegisterLead {
  SecretBytes bytes;  // the first kRegisterLeadSize bytes, or all of a shorter file
  long long size = 0;
};

// The start of the file at `path` into `lead`, refused as ReadRegisterFile
// refuses (kTooLarge without a byte read).
[[nodiscard]] ReadFault ReadRegisterLead(std::string_view path, RegisterLead& lead);

// Whether the file that `lead` starts might hold a register under
// `password`, sealed in either form or plain: false only when its whole
// bytes would be kNeither to OpenRegisterBytes, so that a file that no
// password opens is refused before it is read whole. A well-formed strong
// header and a start of plain text pass.
[[nodiscard]] bool MightHoldRegister(const RegisterLead& lead, std::string_view password);

enum class RegisterContent {
  kSealed,   // it opens under the password (plain and form are set)
  kPlain,    // it is no sealed file but a plain register, as a killed run leaves one
  kNeither,  // a wrong password, a damaged or foreign file, or nothing read
};

// What the stored bytes hold under `password`; when sealed, the plain text
// goes to `plain`, the form it was in to `format` and, for the strong form,
// the key it was sealed under to `key` when one is asked for.
[[nodiscard]] RegisterContent OpenRegisterBytes(std::string_view stored, std::string_view password,
                                                SecretBytes& plain, VaultFormat& format,
                                                std::unique_ptr<const StrongKey>* key = nullptr);

// Whether `content` is sealed already under `password`, in either form: it
// opens to a plain register. Sealing it again would bury the register a
// layer deeper.
[[nodiscard]] bool IsSealedUnder(std::string_view content, std::string_view password);

// The form of a register that a killed run left plain: that of its newest
// backup, which the start of that run kept, so that a strong register is not
// sealed back in the legacy form.
[[nodiscard]] VaultFormat FormOfNewestBackup(std::string_view path);

// `plain` sealed in `format` under `password`, and checked to open to the
// same plain text; empty when it cannot be sealed or does not open again.
[[nodiscard]] std::string SealChecked(std::string_view plain, std::string_view password,
                                      VaultFormat format);

// Replaces the file at `path` with `bytes` (with `permissions` when given,
// as WriteFileBytes) and reads it back; false when the write fails or the file does not hold the
// bytes.
[[nodiscard]] bool WriteChecked(std::string_view path, std::string_view bytes,
                                std::optional<FilePermissions> permissions = std::nullopt);

// Writes the plain register that the program edits in place, its owner's alone.
[[nodiscard]] bool WritePlainRegister(std::string_view path, std::string_view plain);

enum class ReplaceFault {
  kNone,
  kSeal,    // the plain text could not be sealed so that it opens again
  kBackup,  // the old sealed file could not be kept as the newest backup
  kWrite,   // the new file could not be written, or does not read back whole
};

// Puts `plain`, sealed under `password` in `form`, in the place of the
// register at `path`, whose sealed bytes now are `old_sealed` (empty for a
// new register). The old file is kept as the newest backup first; nothing
// is written before the seal has been checked to open again, and the file
// is read back once written. Call it while holding the register's lock.
[[nodiscard]] ReplaceFault ReplaceSealedRegister(std::string_view path, std::string_view old_sealed,
                                                 std::string_view plain, std::string_view password,
                                                 SealedForm form);

// How the seal at exit reaches the file: the system's own unless a test
// stands in (a reader or a writer that fails).
struct RegisterFileIo {
  std::string (*read)(std::string_view path) = ReadFileBytes;
  bool (*write)(std::string_view path, std::string_view bytes,
                std::optional<FilePermissions> permissions) = WriteFileBytes;
};

// How many times the seal at exit writes before it gives up: a write that
// failed once (a virus scanner holding the file, say) often works at once.
inline constexpr int kSealWriteAttempts = 3;

// Seals the plain register at `path` in place under `password` in `form`,
// for the end of a run. A register held strong (HeldStrong) that no other
// program changed is sealed already. A register whose lock this run has lost to another
// program (its lock file was deleted meanwhile) is left to that program. A
// file that opens under the password to a plain register is sealed already
// and is left as it is. A file that another
// program changed since this run last wrote it (RememberOwnWrite) is sealed
// only when it is a plain register; anything else (another computer's
// sealed copy, say) is left exactly as it is, never sealed on top of itself. The seal is checked to
// open again, written up to kSealWriteAttempts times and read back. Once sealed, the leftovers
// beside it go (with `lock` held). True when sealed or when there is nothing
// to seal (an absent or empty file, or a file that is not ours to seal).
// False, with the file as it was, when it cannot be read or sealed, or when
// every write fails.
[[nodiscard]] bool SealRegisterInPlace(std::string_view path, std::string_view password,
                                       SealedForm form, RegisterLock& lock, RegisterFileIo io = {});

}  // namespace molvane
