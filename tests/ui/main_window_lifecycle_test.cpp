// The main window's creation and destruction: the register listed in file
// order, the caption counter, the notice of a sync client's copy, and
// App::main_window set exactly while the window exists.
#include "ui/main_window_lifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temp_dir.h"
#include "support/program_fixture.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using testing::ProgramFixture;

struct StartCase {
  const char* name;
  std::optional<std::string> register_bytes;  // nothing: no file at all
  std::vector<std::string> titles;
  std::string caption;
};

class StartUpTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpTest, ListsTheRegisterInFileOrder) {
  const StartCase& c = GetParam();
  ProgramFixture program;
  // Only a register with content is sealed and asks for its password.
  const bool sealed = c.register_bytes && !c.register_bytes->empty();
  if (sealed) {
    program.WriteSealedRegister(*c.register_bytes);
  } else if (c.register_bytes) {
    program.WriteRegister(*c.register_bytes);
  }

  toolkit::HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(program.app.main_window, window);
  EXPECT_EQ(program.app.session.DataFilePath, program.Directory() + "/RegInfo.dat");
  EXPECT_EQ(program.app.session.VaultPassword.get(), sealed ? testing::kRegisterPassword : "");
  EXPECT_EQ(program.toolkit.Dialogs().size(), sealed ? 1u : 0u);

  toolkit::ListBox& list = window->List(u8"列表框_项目列表"_gbk);
  std::vector<std::string> titles;
  for (int i = 0; i < list.Count(); ++i) titles.push_back(list.ItemText(i));
  EXPECT_EQ(titles, c.titles);
  EXPECT_EQ(list.Selection(), -1);
  EXPECT_EQ(window->Caption(), c.caption);
  EXPECT_FALSE(window->Edit(u8"编辑框_标题"_gbk).Enabled());
  EXPECT_EQ(program.ReadRegister(), c.register_bytes.value_or(""));  // plain while it runs
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Registers, StartUpTest, ::testing::Values(
    StartCase{"NoFile",        std::nullopt, {}, "Molvane"},
    StartCase{"EmptyFile",     "",           {}, "Molvane"},
    StartCase{"ThreeSections", u8"[网易邮箱]\r\n网址=a\r\n[Zeta]\r\n网址=b\r\n[阿里云]\r\n网址=c\r\n"_gbk,
                               {u8"网易邮箱"_gbk, "Zeta", u8"阿里云"_gbk}, u8"Molvane 3个项目"_gbk},
    StartCase{"NoSections",    u8"网址=a\r\n; only a comment\r\n"_gbk, {}, "Molvane"}),
    [](const ::testing::TestParamInfo<StartCase>& param_info) { return std::string(param_info.param.name); });
// clang-format on

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(testing::FsPath(path), std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(testing::FsPath(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A sync client's copy beside the register is pointed at once, after the
// unlock, with the first copy's name; the start goes on either way.
struct CopyCase {
  const char* name;
  std::vector<std::string> files;    // beside RegInfo.dat
  std::vector<std::string> folders;  // beside RegInfo.dat
  std::string shown;                 // the copy named; empty: no notice
};

class SyncCopyNoticeTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SyncCopyNoticeTest, NamesTheFirstCopyOnceAndStartsAllTheSame) {
  const CopyCase& c = GetParam();
  ProgramFixture program;
  program.WriteSealedRegister(u8"[网易邮箱]\r\n网址=a\r\n"_gbk);
  for (const std::string& name : c.files) WriteFile(program.Directory() + "/" + name, "x");
  for (const std::string& name : c.folders)
    std::filesystem::create_directory(testing::FsPath(program.Directory() + "/" + name));
  program.toolkit.QueueMessageAnswer(toolkit::MessageAnswer::Ok);

  toolkit::HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  const auto& dialogs = program.toolkit.Dialogs();
  ASSERT_EQ(dialogs.size(), c.shown.empty() ? 1u : 2u);  // the password prompt first
  if (!c.shown.empty()) {
    EXPECT_EQ(dialogs[1].kind, toolkit::ShownDialog::Kind::Message);
    EXPECT_EQ(dialogs[1].buttons, toolkit::MessageButtons::Ok);
    EXPECT_EQ(dialogs[1].text, u8"发现同步软件留下的注册信息副本：\r\n"_gbk + c.shown +
                                   u8"\r\n请用 molvane-vault merge 合并后删除。"_gbk);
  }
  EXPECT_EQ(window->List(u8"列表框_项目列表"_gbk).Count(), 1);
  EXPECT_EQ(window->Caption(), u8"Molvane 1个项目"_gbk);
  for (const std::string& name : c.files)
    EXPECT_EQ(ReadFile(program.Directory() + "/" + name), "x");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Folders, SyncCopyNoticeTest, ::testing::Values(
    CopyCase{"NoCopy",          {"RegInfo (1).txt", "notes.txt"}, {}, ""},
    CopyCase{"OneDriveCopy",    {"RegInfo-LAPTOP.dat"}, {}, "RegInfo-LAPTOP.dat"},
    CopyCase{"FirstOfTwo",      {"RegInfo-LAPTOP.dat", "RegInfo (1).dat"}, {}, "RegInfo (1).dat"},
    CopyCase{"AFolderIsNoCopy", {}, {"RegInfo (1).dat"}, ""}),
    [](const ::testing::TestParamInfo<CopyCase>& param_info) { return std::string(param_info.param.name); });
// clang-format on

TEST(UpdateTitleCounter, CountsTheListsItemsWithoutABlankBeforeTheUnit) {
  ProgramFixture program;
  toolkit::HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  UpdateTitleCounter(*window);
  EXPECT_EQ(window->Caption(), u8"Molvane 0个项目"_gbk);
  for (int i = 0; i < 12; ++i) window->List(u8"列表框_项目列表"_gbk).AddItem("x");
  UpdateTitleCounter(*window);
  EXPECT_EQ(window->Caption(), u8"Molvane 12个项目"_gbk);
}

TEST(MainWindowTracking, AppKnowsTheMainWindowExactlyWhileItExists) {
  ProgramFixture program;
  toolkit::HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(program.app.main_window, window);
  ASSERT_TRUE(window->CloseBox());
  EXPECT_EQ(program.app.main_window, nullptr);
}

}  // namespace
}  // namespace molvane
