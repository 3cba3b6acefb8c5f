#pragma once
// The data file has two forms: sealed under the user's password between
// runs, plain while the program runs (the record store edits it in place).
// UnlockVault turns it plain at start-up, LockVault seals it again when the
// main window is about to be destroyed. Neither keeps the content in memory
// between the two. One program at a time works on a register: the unlock
// takes its lock, which the process holds to its end. The rules of the
// register's life (the lock, either sealed form, the backups, checked seals)
// are register/sealed_register.h's; this file keeps the prompts and messages.

#include <string>
#include <string_view>

#include "app/session.h"
#include "register/sealed_register.h"
#include "toolkit/event.h"
#include "toolkit/toolkit.h"

namespace molvane {

// Start-up, once DataFilePath is set, before anything else touches the data
// file (also when it is absent or empty): checks that its folder takes the
// temporary files that every write of the register needs, takes the register
// lock (waiting up to three seconds for a program that is still closing),
// removes what killed runs left beside the file, asks for the password,
// keeps the sealed file as the newest backup and writes the file back in
// plain form, its owner's alone, keeping the password, the sealed form
// (legacy or strong) and the sealed file's permissions for the seal at exit.
// A plain register that an abnormal end left unsealed is opened as it is
// once the password for it is confirmed, and the user is told so once; it
// keeps the form of its newest backup. Gives true when the program goes on
// (also, without asking, for an absent or empty file). Gives false once it
// has ended the program with exit code 0 (a folder that cannot be written,
// another program holds the register or its lock file cannot be used, cancel, wrong password or damaged
// strong file, write-back failed; the file is then untouched): the caller
// must return at once.
[[nodiscard]] bool UnlockVault(App& app);

// The main window's Destroying handler: seals the data file under the held
// password, first asking for a new, confirmed one when none is held. A
// failed seal asks whether to try again; OK tries again, Cancel leaves the
// file plain until the next start. An absent or empty file is left alone
// without asking.
void LockVault(App& app, const toolkit::Event& event);

// Seals the data file under the held password (possibly empty) in the form
// and with the permissions kept in the session, without asking or showing
// anything, so it also serves ends at which no dialog can be shown: the
// register's SealRegisterInPlace, whose rules it follows. `io` stands in for
// the file system in tests.
[[nodiscard]] bool SealDataFile(AppSession& session, RegisterFileIo io = {});

// How the confirmation of a new password went.
enum class Confirmation {
  kSame,       // the same text was typed again
  kDifferent,  // another text: the user has been told "两次输入的密码不一致，请重新设置！"
  kCancelled,
};

// Asks "请再次输入密码以确认：" (titled "请确认密码：") and compares the entry with
// `password`; a different entry is reported before this returns.
[[nodiscard]] Confirmation ConfirmPassword(toolkit::Toolkit& toolkit, std::string_view password);

// Asks for a new password with the set-password prompt and has it
// confirmed, over again until the same text is typed twice: a cancel of
// either prompt, or a mismatch, starts again at the set-password prompt.
// The password (possibly empty) then replaces `password`.
void AskForNewPassword(toolkit::Toolkit& toolkit, std::string& password);

}  // namespace molvane
