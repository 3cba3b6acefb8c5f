#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/vault_lock.h"
#include "cli/program_runner.h"
#include "platform/file_services.h"
#include "platform/register_lock.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "toolkit/headless/headless_toolkit.h"
#include "vault/vault_cipher.h"
#include "vault/vault_format.h"

namespace molvane {
namespace {

using testing::PlainRegister;
using testing::ProgramFixture;
using testing::SaveNewEntry;
using toolkit::HeadlessWindow;
using toolkit::MessageAnswer;

constexpr std::string_view kChangedOutside = u8"注册信息文件已被其他程序修改，本次修改未保存！"_gbk;

// Between two saves another program (a sync client, say) puts another copy
// of the register in the file's place: the second save writes nothing and
// says so, keeping the boxes; at exit a plain copy is sealed like the
// program's own, in the register's form, and a sealed one is left exactly
// as it came. A strong register, which stays sealed while the window runs,
// is no different.
TEST(OutsideChange, AReplacedRegisterIsNeverWrittenOver) {
  for (const VaultFormat form : {VaultFormat::kLegacy, VaultFormat::kStrong}) {
    for (const bool sealed_copy : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (form == VaultFormat::kStrong ? "strong" : "legacy")
                                      << (sealed_copy ? ", sealed copy" : ", plain copy"));
      ProgramFixture program;
      program.WriteRegister(SealVaultAs(form, PlainRegister(2), testing::kRegisterPassword));
      program.toolkit.QueueInput(std::string(testing::kRegisterPassword));
      HeadlessWindow* window = program.LoadMainWindow();
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(SaveNewEntry(*window, "first"));
      ASSERT_TRUE(program.Messages().empty());

      const std::string theirs =
          sealed_copy ? SealVault(PlainRegister(1), "theirs") : PlainRegister(1);
      const std::string copy = program.Directory() + "/copy";
      ASSERT_TRUE(WriteFileBytes(copy, theirs));
      const testing::Outcome replaced =
          testing::RunProgram(MOLVANE_REPLACE_FILE, {copy, program.RegisterPath()}, "");
      ASSERT_EQ(replaced.code, 0) << replaced.err;

      program.toolkit.QueueMessageAnswer(MessageAnswer::Ok);
      ASSERT_TRUE(SaveNewEntry(*window, "second"));
      EXPECT_EQ(program.Messages(), std::vector<std::string>{std::string(kChangedOutside)});
      EXPECT_EQ(program.ReadRegister(), theirs);
      EXPECT_EQ(window->Edit(u8"编辑框_标题"_gbk).Text(), "second");

      ASSERT_TRUE(window->CloseBox());
      if (sealed_copy) {
        EXPECT_EQ(program.ReadRegister(), theirs);
      } else {
        const std::optional<OpenedVault> sealed =
            OpenAnyVault(program.ReadRegister(), testing::kRegisterPassword);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->plain, theirs);
        EXPECT_EQ(sealed->format, form);
      }
      program.toolkit.EndProcess();
    }
  }
}

// A clean-up tool deletes the lock file while the window runs, and a second
// program starts on the register, finds it plain and seals it at its end.
// The first program's saves and its seal at exit then write nothing over it.
TEST(OutsideChange, ADeletedLockFileLetsNoSecondProgramBuryTheRegister) {
  ProgramFixture first;
  first.WriteSealedRegister(PlainRegister(2));
  HeadlessWindow* window = first.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  ProgramFixture second;
  second.app.session.DataFilePath = first.RegisterPath();
  if (!RemoveFile(LockPathFor(first.RegisterPath()))) {
    // Where a held lock file cannot be deleted (Windows), nobody else gets in.
    EXPECT_FALSE(UnlockVault(second.app));
    EXPECT_EQ(second.Messages(),
              std::vector<std::string>{std::string(u8"注册信息文件正被另一个程序使用！"_gbk)});
    return;
  }

  second.toolkit.QueueInput("second");                   // the start-up prompt
  second.toolkit.QueueMessageAnswer(MessageAnswer::Ok);  // "opened as plain"
  second.toolkit.QueueInput("second");                   // the confirmation
  ASSERT_TRUE(UnlockVault(second.app));
  ASSERT_TRUE(SealDataFile(second.app.session));
  const std::string sealed_by_second = first.ReadRegister();
  ASSERT_EQ(OpenVault(sealed_by_second, "second"), PlainRegister(2));

  first.toolkit.QueueMessageAnswer(MessageAnswer::Ok);
  ASSERT_TRUE(SaveNewEntry(*window, "lost"));
  EXPECT_EQ(first.Messages(), std::vector<std::string>{std::string(kChangedOutside)});
  ASSERT_TRUE(window->CloseBox());
  EXPECT_EQ(first.ReadRegister(), sealed_by_second);
  first.toolkit.EndProcess();
}

}  // namespace
}  // namespace molvane
