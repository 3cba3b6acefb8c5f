#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/vault_lock.h"
#include "platform/full_disk.h"
#include "platform/temp_dir.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "vault/vault_cipher.h"

namespace molvane {
namespace {

using testing::PlainRegister;
using testing::ProgramFixture;
using toolkit::HeadlessWindow;
using toolkit::MessageAnswer;

constexpr std::string_view kSealFailed =
    u8"写出加密文件失败！是否重试？\r\n注：取消后注册信息文件将保持未加密，直到下次启动。"_gbk;
const std::string kRegister = PlainRegister(2);

// Forwards to the headless toolkit, running `on_message` as each message
// box is shown, as a user who acts before answering it.
class ActingToolkit final : public toolkit::Toolkit {
 public:
  explicit ActingToolkit(toolkit::HeadlessToolkit& inner) : inner_(inner) {}

  toolkit::Window* Load(const toolkit::WindowForm& form, toolkit::Bindings bindings) override {
    return inner_.Load(form, std::move(bindings));
  }
  void RunModal(const toolkit::WindowForm& form, toolkit::Bindings bindings,
                toolkit::Window& parent) override {
    inner_.RunModal(form, std::move(bindings), parent);
  }
  void RunEventLoop() override { inner_.RunEventLoop(); }
  std::optional<std::string> RunInputDialog(const toolkit::InputDialogForm& form,
                                            std::string_view caption,
                                            std::string_view prompt) override {
    return inner_.RunInputDialog(form, caption, prompt);
  }
  MessageAnswer RunMessageBox(std::string_view text, std::string_view caption,
                              toolkit::MessageButtons buttons) override {
    if (on_message) on_message();
    return inner_.RunMessageBox(text, caption, buttons);
  }
  void SetBusy(bool busy) override { inner_.SetBusy(busy); }
  void SetExitRoutine(std::function<void()> routine) override {
    inner_.SetExitRoutine(std::move(routine));
  }
  void SetDisplayLostRoutine(std::function<void()> routine) override {
    inner_.SetDisplayLostRoutine(std::move(routine));
  }
  void EndProgram(int code) override { inner_.EndProgram(code); }

  std::function<void()> on_message;

 private:
  toolkit::HeadlessToolkit& inner_;
};

// The disk is full at exit; the user frees space while the question is
// shown and answers OK.
TEST(LockVault, ASealThatFailedIsTriedAgainOnOk) {
  ProgramFixture program;
  ActingToolkit acting(program.toolkit);
  App app(acting, program.TestServices());
  program.WriteSealedRegister(kRegister);
  auto* window = static_cast<HeadlessWindow*>(acting.Load(kMainWindowForm, BindMainWindow(app)));
  ASSERT_NE(window, nullptr);
  std::optional<testing::FileSizeLimit> full_disk;
  full_disk.emplace(64);
  acting.on_message = [&] { full_disk.reset(); };
  program.toolkit.QueueMessageAnswer(MessageAnswer::Ok);

  ASSERT_TRUE(window->CloseBox());

  full_disk.reset();
  std::vector<std::string> messages;
  for (const toolkit::ShownDialog& shown : program.toolkit.Dialogs()) {
    if (shown.kind == toolkit::ShownDialog::Kind::Message) messages.push_back(shown.text);
  }
  EXPECT_EQ(messages, std::vector<std::string>{std::string(kSealFailed)});
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);
  EXPECT_EQ(OpenVault(program.ReadRegister(), testing::kRegisterPassword), kRegister);
  EXPECT_EQ(testing::CountEntries(program.Directory()), 3u) << "a temporary file was left";
}

}  // namespace
}  // namespace molvane
