// The real program started from a folder that it cannot write: it says so
// in a notice, asks no password, and ends with code 0 once the notice is
// answered, the register beside it untouched.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "gui/vault_prompts.h"
#include "text/gbk_literal.h"
#include "vault/vault_cipher.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

// Makes the folder read-only for as long as it lives, so that the folder
// can be removed afterwards whatever the test did.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    using std::filesystem::perms;
    std::filesystem::permissions(folder_, perms::owner_read | perms::owner_exec);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder() { std::filesystem::permissions(folder_, std::filesystem::perms::owner_all); }

 private:
  std::filesystem::path folder_;
};

using ProgramFolderGuiTest = GuiTest;

TEST_F(ProgramFolderGuiTest, ThatCannotBeWrittenEndsTheProgramWithANoticeAlone) {
  ChildProgram program(kProgram);
  const std::string sealed = SealVault(u8"[alpha]\r\n账号=a\r\n"_gbk, "Secret-7");
  program.WriteFile("RegInfo.dat", sealed);
  const ReadOnlyFolder read_only(program.Directory());
  if (access(program.Directory().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "this user may write into a read-only folder (root)";
  }
  ASSERT_TRUE(program.Start());
  const auto notice = x11.WaitForWindow(Utf8(u8"信息："));
  ASSERT_TRUE(notice) << "the program showed no notice";
  EXPECT_FALSE(x11.WaitForWindow(kUnlockPromptCaption, 300ms)) << "the program asked a password";
  x11.Focus(*notice);
  x11.PressKey("Return");
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), sealed);
  EXPECT_FALSE(std::filesystem::exists(program.Directory() / "RegInfo.dat.lock"));
}

}  // namespace
}  // namespace molvane::gui_test
