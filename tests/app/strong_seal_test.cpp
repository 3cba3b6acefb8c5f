// The program on a register in the strong form: it opens it, seals it in
// the same form at exit, and refuses a wrong password or a damaged file
// without touching it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/vault_lock.h"
#include "platform/file_services.h"
#include "store/plain_register.h"
#include "store/record_store.h"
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
  std::string file_while_running;  // as the start left it
  std::vector<std::string> messages;
  int titles = -1;  // -1 when the program ended during start-up
};

RunResult StartAndExit(ProgramFixture& program, const std::string& file,
                 const std::vector<std::string>& answers) {
  program.WriteRegister(file);
  for (const std::string& answer : answers) program.toolkit.QueueInput(answer);
  RunResult run;
  if (HeadlessWindow* window = program.LoadMainWindow()) {
    run.file_while_running = program.ReadRegister();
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

// Nothing is written when nothing changes: the strong file is sealed already
// and stays as it was, and the legacy seal at exit gives the same bytes again.
TEST(StrongSeal, AStartAndAnExitLeaveTheSealedFileByteForByte) {
  for (const VaultFormat form : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    ProgramFixture program;
    const std::string sealed = SealVaultAs(form, kRegister, kPassword);
    const RunResult run = StartAndExit(program, sealed, {kPassword});
    EXPECT_EQ(run.titles, 2);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.file, sealed);
  }
}

// The files in `directory` that hold a byte of the register's plain text,
// told by its site addresses.
std::vector<std::string> PlainCopiesIn(const std::string& directory) {
  std::vector<std::string> plain;
  for (const auto& file : std::filesystem::directory_iterator(directory)) {
    if (ReadFileBytes(file.path().string()).find("https://site") != std::string::npos) {
      plain.push_back(file.path().filename().string());
    }
  }
  return plain;
}

// While the window runs, a strong register is sealed after every save and
// every delete: in the strong form, under the count and salt it was found
// with, opening to the text the program holds, and with no plain copy of
// it anywhere in the folder. The sealed file found at the start is the
// newest backup.
TEST(StrongSeal, EverySaveAndDeleteLeaveTheRegisterSealedAndNoPlainCopy) {
  ProgramFixture program;
  const std::string found = SealStrongVault(kRegister, kPassword);
  program.WriteRegister(found);
  program.toolkit.QueueInput(kPassword);
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  const auto expect_sealed_as_shown = [&](const char* after) {
    SCOPED_TRACE(after);
    const std::string file = program.ReadRegister();
    ASSERT_TRUE(HasStrongMagic(file));
    EXPECT_EQ(file.substr(0, 28), found.substr(0, 28));  // magic, count and salt
    std::optional<std::string> plain = OpenStrongVault(file, kPassword);
    ASSERT_TRUE(plain);
    EXPECT_EQ(TitlesIn(*plain), ListTitles(program.RegisterPath()));
    EXPECT_EQ(window->List(u8"列表框_项目列表"_gbk).Count(),
              static_cast<int>(TitlesIn(*plain).size()));
    EXPECT_EQ(PlainCopiesIn(program.Directory()), std::vector<std::string>{});
  };
  expect_sealed_as_shown("the start");
  EXPECT_EQ(ReadFileBytes(BackupPath(program.RegisterPath(), 1)), found);

  ASSERT_TRUE(testing::SaveNewEntry(*window, "first"));
  expect_sealed_as_shown("a save");
  ASSERT_TRUE(testing::SaveNewEntry(*window, "second"));
  expect_sealed_as_shown("a second save");

  program.toolkit.QueueMessageAnswer(toolkit::MessageAnswer::Ok);
  ASSERT_TRUE(window->SelectItem(u8"列表框_项目列表"_gbk, 0));
  ASSERT_TRUE(window->Click(u8"按钮_删除项"_gbk));
  expect_sealed_as_shown("a delete");
  EXPECT_EQ(ListTitles(program.RegisterPath()),
            (std::vector<std::string>{u8"项目2"_gbk, "first", "second"}));

  const std::string before_exit = program.ReadRegister();
  ASSERT_TRUE(window->CloseBox());
  EXPECT_EQ(program.ReadRegister(), before_exit);
  // The delete's question and its answer, and nothing else.
  EXPECT_EQ(program.Messages(), (std::vector<std::string>{u8"你确定要删除此项吗？ (删除后无法恢复)"_gbk,
                                                          u8"删除成功！"_gbk}));
  program.toolkit.EndProcess();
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

// A strong register that a killed run of an older copy left plain is sealed
// strong again, at once, and stays sealed for the run; a legacy one stays
// plain until the exit. Its newest backup, which that run's start kept,
// tells the form.
TEST(StrongSeal, ARegisterLeftPlainKeepsTheFormOfItsNewestBackup) {
  for (const VaultFormat form : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    ProgramFixture program;
    ASSERT_TRUE(WriteFileBytes(BackupPath(program.RegisterPath(), 1),
                               SealVaultAs(form, kRegister, kPassword)));
    const RunResult run = StartAndExit(program, kRegister, {kPassword, kPassword});
    EXPECT_EQ(run.titles, 2);
    EXPECT_EQ(FormOf(run.file), form);
    if (form == VaultFormat::kStrong) {
      EXPECT_EQ(FormOf(run.file_while_running), form);
    } else {
      EXPECT_EQ(run.file_while_running, kRegister);
    }
  }
}

}  // namespace
}  // namespace molvane
