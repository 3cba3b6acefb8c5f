#include "app/vault_lock.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/dialogs.h"
#include "register/sealed_register.h"
#include "register/strong_register_source.h"
#include "store/sealed_backups.h"
#include "text/gbk_literal.h"
#include "vault/secret_bytes.h"

namespace molvane {

namespace {

constexpr std::string_view kFolderNotWritable =
    u8"程序所在的文件夹无法写入，注册信息将无法保存。请把程序放到可写的文件夹中运行！"_gbk;
constexpr std::string_view kInUse = u8"注册信息文件正被另一个程序使用！"_gbk;
constexpr std::string_view kUnlockPrompt = u8"请输入注册信息文件的密码："_gbk;
constexpr std::string_view kUnlockTitle = u8"请输入密码："_gbk;
constexpr std::string_view kWrongPassword = u8"密码错误！"_gbk;
constexpr std::string_view kWriteBackFailed = u8"写出解密文件失败！"_gbk;
constexpr std::string_view kLeftPlain = u8"注册信息文件未加密，已按明文打开。"_gbk;
constexpr std::string_view kSetPasswordPrompt =
    u8"请设置注册信息文件的密码(防止注册信息被泄露)：\r\n"_gbk
    u8"注：如果不设置密码就结束进程，将无法读取保存的注册信息！"_gbk;
constexpr std::string_view kSetPasswordTitle = u8"请设置密码："_gbk;
constexpr std::string_view kConfirmPrompt = u8"请再次输入密码以确认："_gbk;
constexpr std::string_view kConfirmTitle = u8"请确认密码："_gbk;
constexpr std::string_view kMismatch = u8"两次输入的密码不一致，请重新设置！"_gbk;
constexpr std::string_view kSealFailed =
    u8"写出加密文件失败！是否重试？\r\n"_gbk
    u8"注：取消后注册信息文件将保持未加密，直到下次启动。"_gbk;

// Ends the program during start-up, leaving the data file as it is. Gives
// false for the caller to return at once.
bool EndStartUp(App& app) {
  app.toolkit.EndProgram(0);
  return false;
}

bool FailUnlock(App& app, std::string_view message) {
  ShowMessage(app.toolkit, message, toolkit::MessageButtons::Ok);
  return EndStartUp(app);
}

// Every write of the register replaces it by renaming a temporary file
// made beside it: the write-back of the unlock, each edit, the seal at
// exit. In a folder that takes no new file none of them could be done, so
// the program says so and ends before it asks or touches anything.
bool FolderTakesWrites(App& app) {
  if (CanWriteBeside(app.session.DataFilePath)) return true;
  return FailUnlock(app, kFolderNotWritable);
}

// Takes the register's lock before anything touches the file, waiting a
// moment for a program that is still sealing it; with it taken, what a
// killed run left beside the file goes. False once the program has ended
// because another program holds the lock (or its lock file cannot be
// used). Where no lock can be had although the folder takes files (a file
// system without locks, say), the program goes on without one.
bool TakeRegisterLock(App& app) {
  AppSession& session = app.session;
  session.Lock = LockRegisterFile(session.DataFilePath);
  if (LockedOut(session.Lock)) return FailUnlock(app, kInUse);
  return true;
}

bool AskForPassword(App& app) {
  return ShowInputBox(app.toolkit, kUnlockPrompt, kUnlockTitle, app.session.VaultPassword.get());
}

// The plain register that a killed run left behind is opened as it is. The
// password typed for it is new to the file, so it is confirmed before it is
// held; a mismatch asks again from the start-up prompt, and a cancel ends
// the program with the file untouched.
bool OpenPlainRegister(App& app, std::string_view plain) {
  AppSession& session = app.session;
  ShowMessage(app.toolkit, kLeftPlain, toolkit::MessageButtons::Ok);
  for (;;) {
    const Confirmation confirmed = ConfirmPassword(app.toolkit, session.VaultPassword.get());
    if (confirmed == Confirmation::kCancelled) return EndStartUp(app);
    if (confirmed == Confirmation::kSame) break;
    if (!AskForPassword(app)) return EndStartUp(app);
  }
  // A register whose newest backup is strong was left plain by a killed run
  // of an older copy: it is sealed again at once and stays sealed.
  if (session.Sealed.format == VaultFormat::kStrong &&
      SealAndHoldStrong(session.DataFilePath, plain, session.VaultPassword.get(), OwnerOnly())) {
    return true;
  }
  // A plain register is its owner's alone; it is sealed at exit the same way.
  if (PermissionsOf(session.DataFilePath) != OwnerOnly()) {
    static_cast<void>(WritePlainRegister(session.DataFilePath, plain));
  }
  return true;
}

}  // namespace

Confirmation ConfirmPassword(toolkit::Toolkit& toolkit, std::string_view password) {
  SecretBytes again;
  if (!ShowInputBox(toolkit, kConfirmPrompt, kConfirmTitle, again.get())) {
    return Confirmation::kCancelled;
  }
  if (again.get() == password) return Confirmation::kSame;
  ShowMessage(toolkit, kMismatch, toolkit::MessageButtons::Ok);
  return Confirmation::kDifferent;
}

void AskForNewPassword(toolkit::Toolkit& toolkit, std::string& password) {
  for (;;) {
    SecretBytes entered;
    if (!ShowInputBox(toolkit, kSetPasswordPrompt, kSetPasswordTitle, entered.get())) continue;
    if (ConfirmPassword(toolkit, entered.get()) == Confirmation::kSame) {
      std::swap(password, entered.get());  // the old value is wiped with `entered`
      return;
    }
  }
}

bool UnlockVault(App& app) {
  AppSession& session = app.session;
  if (!FolderTakesWrites(app) || !TakeRegisterLock(app)) return false;
  if (FileSizeOf(session.DataFilePath) <= 0) return true;
  if (!AskForPassword(app)) return EndStartUp(app);

  // A file that cannot be read, is too large to be a register, or whose
  // start no password opens is refused before it is read whole.
  RegisterLead lead;
  if (ReadRegisterLead(session.DataFilePath, lead) != ReadFault::kNone ||
      !MightHoldRegister(lead, session.VaultPassword.get())) {
    return FailUnlock(app, kWrongPassword);
  }
  const auto sealed_permissions = PermissionsOf(session.DataFilePath);
  // A file that cannot be read whole gives nothing, which no password opens.
  SecretBytes stored;
  static_cast<void>(ReadRegisterFile(session.DataFilePath, stored));
  SecretBytes plain;
  VaultFormat format = VaultFormat::kLegacy;
  std::unique_ptr<const StrongKey> key;
  switch (OpenRegisterBytes(stored.get(), session.VaultPassword.get(), plain, format, &key)) {
    case RegisterContent::kNeither:
      // A wrong password and a damaged strong file end here alike.
      return FailUnlock(app, kWrongPassword);
    case RegisterContent::kPlain:
      // The process was killed, or the machine went off, while the register
      // was plain: open it as it is and seal it at exit under this password.
      session.Sealed.format = FormOfNewestBackup(session.DataFilePath);
      return OpenPlainRegister(app, stored.get());
    case RegisterContent::kSealed:
      break;
  }
  session.Sealed = {format, sealed_permissions.value_or(OwnerOnly())};
  // A backup that cannot be kept does not stop the start.
  static_cast<void>(
      KeepSealedBackup(session.DataFilePath, stored.get(), session.Sealed.permissions));
  // A strong register stays sealed on disk for the whole run: its plain text
  // is kept in memory and every save seals it again.
  if (key) {
    HoldStrongRegister(session.DataFilePath, plain.get(), std::move(key),
                       session.VaultPassword.get(), session.Sealed.permissions);
    return true;
  }
  if (!WritePlainRegister(session.DataFilePath, plain.get())) {
    return FailUnlock(app, kWriteBackFailed);
  }
  return true;
}

void LockVault(App& app, const toolkit::Event&) {
  AppSession& session = app.session;
  if (FileSizeOf(session.DataFilePath) <= 0) return;
  if (session.VaultPassword.get().empty()) {
    AskForNewPassword(app.toolkit, session.VaultPassword.get());
  }
  // Cancel (also what a termination signal or the end of the desktop
  // session answers) leaves the register plain until the next start, which
  // opens it as it is.
  while (!SealDataFile(session)) {
    if (ShowMessage(app.toolkit, kSealFailed, toolkit::MessageButtons::OkCancel) !=
        toolkit::MessageAnswer::Ok) {
      return;
    }
  }
}

bool SealDataFile(AppSession& session, RegisterFileIo io) {
  return SealRegisterInPlace(session.DataFilePath, session.VaultPassword.get(), session.Sealed,
                             session.Lock, io);
}

}  // namespace molvane
