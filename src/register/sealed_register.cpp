#include "register/sealed_register.h"

#include <optional>
#include <thread>
#include <utility>

#include "register/strong_register_source.h"
#include "store/own_writes.h"
#include "store/plain_register.h"
#include "store/sealed_backups.h"
#include "vault/strong_vault.h"
#include "vault/wipe.h"

namespace molvane {

namespace {

// How often a held lock is tried again while waiting for it.
constexpr std::chrono::milliseconds kLockRetryPause{100};

// Writes the file and reads it back: true only when it holds the bytes.
bool WriteAndReadBack(std::string_view path, std::string_view bytes,
                      std::optional<FilePermissions> permissions, const RegisterFileIo& io) {
  if (!io.write(path, bytes, permissions)) return false;
  const SecretBytes written(io.read(path));
  return written.get() == bytes;
}

// What the size of a file alone tells: none, or that it holds no register.
ReadFault FaultOfSize(long long size) {
  if (size < 0) return ReadFault::kMissing;
  if (size == 0) return ReadFault::kEmpty;
  if (size > kLargestRegisterFile) return ReadFault::kTooLarge;
  return ReadFault::kNone;
}

}  // namespace

RegisterLock LockRegisterFile(std::string_view path, std::chrono::milliseconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  RegisterLock lock = RegisterLock::Take(path);
  while (lock.State() == LockState::kHeldElsewhere && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(kLockRetryPause);
    lock = RegisterLock::Take(path);
  }
  static_cast<void>(RemoveLeftovers(path, lock));
  return lock;
}

bool LockedOut(const RegisterLock& lock) {
  return lock.State() == LockState::kHeldElsewhere || lock.State() == LockState::kRefused;
}

int RemoveLeftovers(std::string_view path, const RegisterLock& lock) {
  if (!lock.Held()) return 0;
  int removed = RemoveStaleTemporaries(path);
  for (int generation = 1; generation <= kBackupGenerations; ++generation) {
    removed += RemoveStaleTemporaries(BackupPath(path, generation));
  }
  const std::string staged = StagedBackupPath(path);
  removed += RemoveStaleTemporaries(staged);
  if (FileSizeOf(staged) >= 0 && RemoveFile(staged)) ++removed;
  return removed;
}

ReadFault ReadRegisterFile(std::string_view path, SecretBytes& bytes) {
  const ReadFault by_size = FaultOfSize(FileSizeOf(path));
  if (by_size != ReadFault::kNone) return by_size;
  bytes.get() = ReadFileBytes(path);
  if (bytes.get().empty()) return ReadFault::kUnreadable;
  // The file may have grown while it was read.
  if (static_cast<long long>(bytes.get().size()) > kLargestRegisterFile) {
    bytes.Wipe();
    return ReadFault::kTooLarge;
  }
  return ReadFault::kNone;
}

ReadFault ReadRegisterLead(std::string_view path, RegisterLead& lead) {
  lead.size = FileSizeOf(path);
  const ReadFault by_size = FaultOfSize(lead.size);
  if (by_size != ReadFault::kNone) return by_size;
  lead.bytes.get() = ReadLeadingBytes(path, kRegisterLeadSize);
  return lead.bytes.get().empty() ? ReadFault::kUnreadable : ReadFault::kNone;
}

bool MightHoldRegister(const RegisterLead& lead, std::string_view password) {
  const std::string_view start = lead.bytes.get();
  if (CouldOpenAnyVault(start, lead.size, password)) return true;
  // Plain text is judged whole only when the read ended short of the lead
  // size, at the end of the file.
  return start.size() < kRegisterLeadSize ? IsPlainRegister(start)
                                          : CouldStartPlainRegister(start);
}

RegisterContent OpenRegisterBytes(std::string_view stored, std::string_view password,
                                  SecretBytes& plain, VaultFormat& format,
                                  std::unique_ptr<const StrongKey>* key) {
  // Nothing (a file that could not be read, or one too large to be a
  // register) is no plain leftover to open and seal over the file.
  if (stored.empty()) return RegisterContent::kNeither;
  std::optional<OpenedVault> opened = OpenAnyVault(stored, password);
  if (!opened) return IsPlainRegister(stored) ? RegisterContent::kPlain : RegisterContent::kNeither;
  plain.get() = std::move(opened->plain);
  format = opened->format;
  if (key) *key = std::move(opened->key);
  return RegisterContent::kSealed;
}

bool IsSealedUnder(std::string_view content, std::string_view password) {
  SecretBytes plain;
  VaultFormat format{};
  return OpenRegisterBytes(content, password, plain, format) == RegisterContent::kSealed &&
         IsPlainRegister(plain.get());
}

VaultFormat FormOfNewestBackup(std::string_view path) {
  return HasStrongMagic(ReadFileBytes(BackupPath(path, 1))) ? VaultFormat::kStrong
                                                            : VaultFormat::kLegacy;
}

std::string SealChecked(std::string_view plain, std::string_view password, VaultFormat format) {
  std::string sealed = SealVaultAs(format, plain, password);
  if (sealed.empty()) return {};
  std::optional<OpenedVault> check = OpenAnyVault(sealed, password);
  const bool same = check && check->plain == plain;
  if (check) WipeString(check->plain);
  return same ? sealed : std::string();
}

bool WriteChecked(std::string_view path, std::string_view bytes,
                  std::optional<FilePermissions> permissions) {
  return WriteAndReadBack(path, bytes, permissions, RegisterFileIo{});
}

bool WritePlainRegister(std::string_view path, std::string_view plain) {
  if (!WriteChecked(path, plain, OwnerOnly())) return false;
  RememberOwnWrite(path);
  return true;
}

ReplaceFault ReplaceSealedRegister(std::string_view path, std::string_view old_sealed,
                                   std::string_view plain, std::string_view password,
                                   SealedForm form) {
  const std::string sealed = SealChecked(plain, password, form.format);
  if (sealed.empty()) return ReplaceFault::kSeal;
  if (!old_sealed.empty() && !KeepSealedBackup(path, old_sealed, form.permissions)) {
    return ReplaceFault::kBackup;
  }
  return WriteChecked(path, sealed, form.permissions) ? ReplaceFault::kNone : ReplaceFault::kWrite;
}

bool SealRegisterInPlace(std::string_view path, std::string_view password, SealedForm form,
                         RegisterLock& lock, RegisterFileIo io) {
  if (FileSizeOf(path) <= 0) return true;
  if (HeldStrong(path) && !ChangedOutside(path)) {
    static_cast<void>(RemoveLeftovers(path, lock));
    return true;
  }
  // A lock file deleted while this run held it may have let another program
  // in, which now works on the register: it is that program's to seal.
  if (lock.Held() && !lock.Confirm()) return true;
  const SecretBytes content(io.read(path));
  // A file that has content but reads as nothing could not be read: sealing
  // that nothing would put an empty register in place of the user's.
  if (content.get().empty()) return false;
  // Another program's file (another computer's sealed copy, say) is not
  // this run's register: it stays exactly as it is.
  const bool ours = !ChangedOutside(path) || IsPlainRegister(content.get());
  if (ours && !IsSealedUnder(content.get(), password)) {
    const std::string sealed = SealChecked(content.get(), password, form.format);
    if (sealed.empty()) return false;
    bool written = false;
    for (int attempt = 0; attempt < kSealWriteAttempts && !written; ++attempt) {
      written = WriteAndReadBack(path, sealed, form.permissions, io);
    }
    if (!written) return false;
  }
  static_cast<void>(RemoveLeftovers(path, lock));
  return true;
}

}  // namespace molvane
