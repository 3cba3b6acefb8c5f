// The program on a register in the strong form: it opens it, seals it in
// the same form at exit, and refuses a wrong password or a damaged file
// without touching it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/vault_lock.h"
#include "platform/file_services.h"
#include "store/sealed_backups.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "vault/strong_vault.h"
#include "vault/vault_cipher.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using testing::PlainRegister;
using testing::ProgramFixture;
using toolkit::HeadlessWindow;
using toolkit::ShownDialog;

const std::string kPassword = u8"正确的密码"_gbk;
const std::string kRegister = PlainRegister(2);

// One start and exit of the program on `file` with `password` typed at the
// start-up prompt (and, for a register found plain, at its confirmation).
struct RunResult {
  std::string file;
  std::vector<std::string> messages;
  int titles = -1;  // -1 when the program ended during start-up
};

RunResult StartAndExit(ProgramFixture& program, const std::string& file,
                 const std::vector<std::string>& answers) {
  program.WriteRegister(file);
  for (const std::string& answer : answers) program.toolkit.QueueInput(answer);
  RunResult run;
  if (HeadlessWindow* window = program.LoadMainWindow()) {
    run.titles = window->List(u8"列表框_项目列表"_gbk).Count();
    EXPECT_TRUE(window->CloseBox());
  }
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);
  run.file = program.ReadRegister();
  for (const ShownDialog& shown : program.toolkit.Dialogs()) {
    if (shown.kind == ShownDialog::Kind::Message) run.messages.push_back(shown.text);
  }
  return run;
}

std::optional<VaultFormat> FormOf(const std::string& file) {
  std::optional<OpenedVault> opened = OpenAnyVault(file, kPassword);
  if (!opened || opened->plain != kRegister) return std::nullopt;
  return opened->format;
}

TEST(StrongSeal, AStartAndAnExitKeepTheRegisterStrongUnderAFreshSaltAndNonce) {
  ProgramFixture program;
  const std::string sealed = SealStrongVault(kRegister, kPassword);
  const RunResult run = StartAndExit(program, sealed, {kPassword});
  EXPECT_EQ(run.titles, 2);
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(FormOf(run.file), VaultFormat::kStrong);
  ASSERT_EQ(run.file.size(), sealed.size());
  EXPECT_NE(run.file.substr(12, 16), sealed.substr(12, 16));  // salt
  EXPECT_NE(run.file.substr(28, 12), sealed.substr(28, 12));  // nonce
}

TEST(StrongSeal, ALegacyRegisterStaysLegacyByteForByte) {
  ProgramFixture program;
  const std::string sealed = SealVault(kRegister, kPassword);
  EXPECT_EQ(StartAndExit(program, sealed, {kPassword}).file, sealed);
}

// A wrong password and any damage fail alike; the file is never changed.
TEST(StrongSeal, AWrongPasswordOrADamagedFileEndsTheStartAndLeavesTheFile) {
  const std::string sealed = SealStrongVault(kRegister, kPassword);
  std::string damaged_body = sealed;
  damaged_body[60] = static_cast<char>(damaged_body[60] ^ 1);
  std::string damaged_salt = sealed;
  damaged_salt[12] = static_cast<char>(damaged_salt[12] ^ 0x80);
  struct Case {
    const char* what;
    std::string file;
    std::string password;
  };
  const Case cases[] = {
      {"wrong password", sealed, u8"错误的密码"_gbk},
      {"damaged cipher text", damaged_body, kPassword},
      {"damaged salt", damaged_salt, kPassword},
      {"truncated", sealed.substr(0, sealed.size() - 1), kPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFixture program;
    const RunResult run = StartAndExit(program, c.file, {c.password});
    EXPECT_EQ(run.titles, -1);
    EXPECT_EQ(run.messages, std::vector<std::string>{u8"密码错误！"_gbk});
    EXPECT_EQ(run.file, c.file);
  }
}

// A strong register that a killed run left plain is sealed strong again:
// its newest backup, which that run's start kept, tells the form.
TEST(StrongSeal, ARegisterLeftPlainKeepsTheFormOfItsNewestBackup) {
  for (const VaultFormat form : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    ProgramFixture program;
    ASSERT_TRUE(WriteFileBytes(BackupPath(program.RegisterPath(), 1),
                               SealVaultAs(form, kRegister, kPassword)));
    const RunResult run = StartAndExit(program, kRegister, {kPassword, kPassword});
    EXPECT_EQ(run.titles, 2);
    EXPECT_EQ(FormOf(run.file), form);
  }
}

}  // namespace
}  // namespace molvane
