// The real program under X on a register in the strong form. The register
// is sealed at every instant of the run: after each save and delete it
// opens with the password, through the library and through the companion,
// to what the window shows; no plain copy of it ever lies in its folder;
// and a kill at any instant of a save leaves it opening to the state before
// or after that save, with nothing to recover at the next start.

#include <signal.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/program_runner.h"
#include "gui/main_window_input.h"
#include "gui/vault_prompts.h"
#include "store/plain_register.h"
#include "text/gbk_literal.h"
#include "vault/strong_vault.h"

namespace molvane::gui_test {
namespace {

const std::filesystem::path kProgram = MOLVANE_PROGRAM;
const std::string kCompanion = MOLVANE_VAULT_TOOL;
const std::string kPassword = "Strong-5";

// Every entry's site holds this, and so does every plain copy of the register.
constexpr std::string_view kPlainMark = ".example/";

std::string Entry(const std::string& title, std::string_view remarks = "x") {
  std::string entry = "[" + title + "]\r\n";
  entry.append(u8"网址=https://"_gbk).append(title).append(kPlainMark);
  entry.append(u8"\r\n账号=u\r\n密码=p\r\n备注信息="_gbk).append(remarks).append("\r\n");
  return entry;
}

// Reads every file in a folder, other than the program, as often as it can
// from a thread of its own, and notes the names of those that hold plain
// register text.
class PlainCopyWatch {
 public:
  explicit PlainCopyWatch(std::filesystem::path folder)
      : folder_(std::move(folder)), thread_([this] { Watch(); }) {}
  ~PlainCopyWatch() { static_cast<void>(Stop()); }
  PlainCopyWatch(const PlainCopyWatch&) = delete;
  PlainCopyWatch& operator=(const PlainCopyWatch&) = delete;

  // Ends the watch; gives the names seen plain and how many rounds it read.
  std::set<std::string> Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_plain_;
  }
  [[nodiscard]] int Rounds() const { return rounds_; }

 private:
  void Watch() {
    while (!stop_) {
      std::error_code error;
      for (const auto& file : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = file.path().filename().string();
        if (name == kProgram.filename().string()) continue;
        if (ReadFile(file.path()).find(kPlainMark) != std::string::npos) seen_plain_.insert(name);
      }
      ++rounds_;
    }
  }

  std::filesystem::path folder_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> rounds_ = 0;
  std::set<std::string> seen_plain_;
  std::thread thread_;
};

// The register file as it is now, opened with the password; nothing when
// it is not a strong register that opens.
std::optional<std::string> OpenedNow(const ChildProgram& program) {
  const std::string file = ReadFile(program.Directory() / "RegInfo.dat");
  if (!HasStrongMagic(file)) return std::nullopt;
  return OpenStrongVault(file, kPassword);
}

std::string Caption(std::size_t entries) {
  return Utf8(u8"Molvane ") + std::to_string(entries) + Utf8(u8"个项目");
}

using StrongRegisterGuiTest = GuiTest;

TEST_F(StrongRegisterGuiTest, EverySaveAndDeleteLeaveItSealedAndNoPlainCopyEverLies) {
  const std::string start = Entry("alpha") + Entry("beta") + Entry("gamma");
  ChildProgram program(kProgram);
  const std::string found = SealStrongVault(start, kPassword);
  program.WriteFile("RegInfo.dat", found);
  ASSERT_TRUE(program.Start());
  AnswerPrompt(x11, kUnlockPromptCaption, kPassword);
  const auto window = x11.WaitForWindow(Caption(3));
  ASSERT_TRUE(window);
  PlainCopyWatch watch(program.Directory());
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), found) << "written at the start";

  x11.Focus(*window);
  std::vector<std::string> titles = {"alpha", "beta", "gamma"};
  // 新建项 keeps the shown entry's texts, and a click into the title box
  // puts the caret after the title: the second title is "new1" and "2".
  for (const std::string typed : {"new1", "2"}) {
    TypeNewEntry(x11, *window, typed, "s.example/", "u", "p");
    ClickControl(x11, *window, kEditButton);
    titles.push_back(titles.size() == 3 ? typed : titles.back() + typed);
    const std::string& title = titles.back();
    ASSERT_TRUE(x11.WaitForWindow(Caption(titles.size()))) << "not saved: " << title;
    const std::optional<std::string> plain = OpenedNow(program);
    ASSERT_TRUE(plain) << "not a strong register after saving " << title;
    EXPECT_EQ(TitlesIn(*plain), titles);
  }
  ClickFirstTitle(x11, *window);
  ClickControl(x11, *window, kDeleteButton);
  AnswerMessageWithEnter(x11);  // the question
  AnswerMessageWithEnter(x11);  // "删除成功！"
  titles.erase(titles.begin());
  ASSERT_TRUE(x11.WaitForWindow(Caption(titles.size()))) << "not deleted";
  const std::optional<std::string> plain = OpenedNow(program);
  ASSERT_TRUE(plain) << "not a strong register after the delete";
  EXPECT_EQ(TitlesIn(*plain), titles);

  // A copy taken while the window runs (a backup tool's, say) opens with
  // the companion too: the register itself is the window's, locked.
  const std::filesystem::path elsewhere = MakeTempDirectory("molvane-strong-copy");
  const std::string copy = (elsewhere / "copy.dat").string();
  const std::string opened = (elsewhere / "opened.txt").string();
  std::filesystem::copy_file(program.Directory() / "RegInfo.dat", copy);
  const molvane::testing::Outcome open =
      molvane::testing::RunProgram(kCompanion, {"open", copy, opened}, kPassword + "\n");
  EXPECT_EQ(open.code, 0) << open.err;
  EXPECT_EQ(ReadFile(opened), *plain);
  std::filesystem::remove_all(elsewhere);

  const std::string before_close = ReadFile(program.Directory() / "RegInfo.dat");
  x11.RequestClose(*window);
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(program.Directory() / "RegInfo.dat"), before_close) << "written at exit";
  const int rounds = watch.Rounds();
  EXPECT_EQ(watch.Stop(), std::set<std::string>{});
  EXPECT_GT(rounds, 10) << "the folder was hardly watched";
}

// The register is large enough that a save takes milliseconds, and the
// kills fall at several instants around one. Each kill leaves a strong
// register holding the entries before or after the save, the next start
// asks for the password once and opens it (no recovery of a plain
// register), and no plain copy is left behind.
TEST_F(StrongRegisterGuiTest, AKillAtAnyInstantOfASaveLeavesTheStateBeforeOrAfterIt) {
  const std::string remarks(300, 'r');
  std::string start;
  for (int i = 0; i < 10'000; ++i) start += Entry(std::string("e").append(std::to_string(i)), remarks);
  ChildProgram program(kProgram);
  program.WriteFile("RegInfo.dat", SealStrongVault(start, kPassword));
  std::size_t entries = 10'000;
  for (const int delay_ms : {0, 2, 5, 10, 20, 40}) {
    SCOPED_TRACE(std::string("killed ").append(std::to_string(delay_ms)).append(" ms after the click on save"));
    ASSERT_TRUE(program.Start());
    AnswerPrompt(x11, kUnlockPromptCaption, kPassword);
    const auto window = x11.WaitForWindow(Caption(entries), 20s);
    ASSERT_TRUE(window) << "not opened as it was left";
    x11.Focus(*window);
    TypeNewEntry(x11, *window, std::string("k").append(std::to_string(delay_ms)), "k.example/", "u",
                 "p");
    ClickControl(x11, *window, kEditButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ASSERT_TRUE(program.SendSignal(SIGKILL));
    ASSERT_EQ(program.WaitForExit(), 128 + SIGKILL);

    const std::optional<std::string> plain = OpenedNow(program);
    ASSERT_TRUE(plain) << "the killed save left no strong register that opens";
    const std::size_t now = TitlesIn(*plain).size();
    EXPECT_TRUE(now == entries || now == entries + 1) << now << " entries";
    entries = now;
    for (const auto& file : std::filesystem::directory_iterator(program.Directory())) {
      if (file.path().filename() == kProgram.filename()) continue;
      EXPECT_EQ(ReadFile(file.path()).find(kPlainMark), std::string::npos)
          << "plain text in " << file.path().filename();
    }
  }
  ASSERT_TRUE(program.Start());
  AnswerPrompt(x11, kUnlockPromptCaption, kPassword);
  const auto window = x11.WaitForWindow(Caption(entries), 20s);
  ASSERT_TRUE(window);
  EXPECT_FALSE(x11.WaitForWindow(kUnlockPromptCaption, 300ms)) << "asked twice";
  x11.RequestClose(*window);
  EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace
}  // namespace molvane::gui_test
