// A program folder that takes no new file cannot keep the register (every
// write replaces it through a temporary file made there): the start says
// so, with OK alone, and ends with code 0 before any password is asked,
// leaving the folder as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/startup.h"
#include "platform/temp_dir.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"

namespace molvane {
namespace {

using testing::FsPath;
using testing::PlainRegister;
using testing::ProgramFixture;
using toolkit::MessageButtons;
using toolkit::ShownDialog;

constexpr std::string_view kFolderNotWritable =
    u8"程序所在的文件夹无法写入，注册信息将无法保存。请把程序放到可写的文件夹中运行！"_gbk;

// Starts the program with `services` and checks that it ended at once with
// the notice alone: no prompt, no window shown.
void ExpectEndedWithTheNotice(ProgramFixture& program, Services services) {
  EXPECT_EQ(StartProgram(program.toolkit, std::move(services), kMainWindowForm, BindMainWindow), 0);
  EXPECT_EQ(program.toolkit.EndCode(), 0);
  ASSERT_EQ(program.toolkit.Dialogs().size(), 1u);
  const ShownDialog& notice = program.toolkit.Dialogs().front();
  EXPECT_EQ(notice.kind, ShownDialog::Kind::Message);
  EXPECT_EQ(notice.text, kFolderNotWritable);
  EXPECT_EQ(notice.buttons, MessageButtons::Ok);
  EXPECT_FALSE(program.toolkit.LastWindow(kMainWindowForm.name)->IsShown());
}

// Everything in a folder: each name with its bytes and time of last change.
using FolderState =
    std::map<std::filesystem::path, std::pair<std::string, std::filesystem::file_time_type>>;

FolderState StateOf(const std::string& folder) {
  FolderState state;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder))) {
    std::ifstream in(entry.path(), std::ios::binary);
    state[entry.path().filename()] = {
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
        entry.last_write_time()};
  }
  return state;
}

// Whether a new file can be made in `folder`, found out without the
// program's own check: root may write into a read-only folder, and on
// Windows a folder's read-only attribute stops nothing.
bool TakesNewFiles(const std::string& folder) {
  const std::filesystem::path probe = FsPath(folder) / "probe";
  const bool made = std::ofstream(probe).is_open();
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  return made;
}

// /proc takes no file even from root; under Wine it is reached through
// drive Z:, and on Windows itself no such folder exists.
TEST(ProgramFolder, ThatNoOneCanWriteEndsTheStartWithTheNotice) {
  ProgramFixture program;
  Services services = program.TestServices();
  services.register_directory = "/proc";
  ExpectEndedWithTheNotice(program, std::move(services));
}

TEST(ProgramFolder, ThatIsReadOnlyEndsTheStartTouchingNothing) {
  for (const bool with_register : {false, true}) {
    SCOPED_TRACE(with_register ? "a sealed register in it" : "no register yet");
    ProgramFixture program;
    if (with_register) program.WriteSealedRegister(PlainRegister(2));
    const FolderState before = StateOf(program.Directory());
    const auto folder_time = std::filesystem::last_write_time(FsPath(program.Directory()));
    using std::filesystem::perms;
    std::filesystem::permissions(FsPath(program.Directory()),
                                 perms::owner_read | perms::owner_exec);
    if (TakesNewFiles(program.Directory())) {
      GTEST_SKIP() << "this user may write into a read-only folder (root, or Windows)";
    }
    ExpectEndedWithTheNotice(program, program.TestServices());
    EXPECT_EQ(program.toolkit.UnusedAnswers(), with_register ? 1u : 0u) << "a password was asked";
    EXPECT_EQ(StateOf(program.Directory()), before);
    EXPECT_EQ(std::filesystem::last_write_time(FsPath(program.Directory())), folder_time);
  }
}

}  // namespace
}  // namespace molvane
