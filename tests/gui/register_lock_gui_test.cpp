// Two programs started on one register, as a double double-click does: the
// second finds the register in use, says so and ends at once; the first
// works on and seals the register once.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "gui/vault_prompts.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;

const std::string kPlain =
    "[alpha]\r\n网址=https://alpha.example/\r\n账号=a\r\n密码=1\r\n"
    "[beta]\r\n网址=https://beta.example/\r\n账号=b\r\n密码=2\r\n";
const std::string kPassword = "Secret-7";

// A second copy of the program already started in `folder`: the same
// executable, so the same register beside it. Killed if it still runs when
// the object goes.
class SecondProgram {
 public:
  explicit SecondProgram(const std::filesystem::path& executable) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string program = executable.string();
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~SecondProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  SecondProgram(const SecondProgram&) = delete;
  SecondProgram& operator=(const SecondProgram&) = delete;

  // The exit code once the process has ended within `timeout`; nothing
  // while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > deadline) return {};
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  pid_t pid_ = -1;
};

using RegisterLockGuiTest = GuiTest;

TEST_F(RegisterLockGuiTest, ASecondProgramOnTheSameRegisterEndsAtOnceAndTheFirstWorksOn) {
  ChildProgram first(kProgram);
  const auto window = StartUnlocked(first, x11, kPlain, kPassword, Utf8(u8"Molvane 2个项目"));
  ASSERT_TRUE(window);
  const std::filesystem::path data = first.Directory() / "RegInfo.dat";
  ASSERT_EQ(ReadFile(data), kPlain);

  SecondProgram second(first.Directory() / kProgram.filename());
  // The second asks for no password: it tells that the register is in use.
  const auto notice = x11.WaitForWindow(Utf8(u8"信息："));
  ASSERT_TRUE(notice) << "the second program showed no notice";
  EXPECT_FALSE(x11.WaitForWindow(kUnlockPromptCaption, 300ms)) << "the second asked a password";
  x11.Focus(*notice);
  x11.PressKey("Return");
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(data), kPlain) << "the second program touched the register";

  // The first still runs on the plain register, and seals it once at exit.
  EXPECT_EQ(x11.Caption(*window), Utf8(u8"Molvane 2个项目"));
  x11.RequestClose(*window);
  EXPECT_EQ(first.WaitForExit(), 0);
  ExpectSealed(first, kPlain, kPassword);
}

}  // namespace
}  // namespace molvane::gui_test
