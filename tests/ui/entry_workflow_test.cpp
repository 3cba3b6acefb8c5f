#include "ui/entry_workflow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "text/gbk_literal.h"

namespace molvane {
namespace {

using testing::ProgramFixture;
using toolkit::HeadlessWindow;
using toolkit::MessageAnswer;

// The twelve boxes, in the order the window lays them out in pairs of rows
// read down the left column first: title, site, account, password, phone,
// mail, then the registration fields and the remarks.
constexpr std::array<const char*, 12> kBoxes = {
    u8"编辑框_标题"_gbk,     u8"编辑框_网址"_gbk,     u8"编辑框_账号"_gbk,     u8"编辑框_密码"_gbk,
    u8"编辑框_手机"_gbk,     u8"编辑框_邮箱"_gbk,     u8"编辑框_注册邮箱"_gbk, u8"编辑框_注册手机"_gbk,
    u8"编辑框_注册地点"_gbk, u8"编辑框_注册时间"_gbk, u8"编辑框_注册IP"_gbk,   u8"编辑框_备注信息"_gbk};
using Boxes = std::array<std::string, 12>;  // texts in kBoxes order

// An entry as the file stores it: values in the order a Save writes the keys.
struct Entry {
  std::string title;
  // 网址 账号 密码 手机 邮箱 注册IP 注册邮箱 注册手机 注册地点 注册时间 备注信息
  std::array<std::string, 11> values;
};

std::string Section(const Entry& e) {
  const auto& v = e.values;
  return "[" + e.title + u8"]\r\n网址="_gbk + v[0] + u8"\r\n账号="_gbk + v[1] + u8"\r\n密码="_gbk + v[2] +
         u8"\r\n手机="_gbk + v[3] + u8"\r\n邮箱="_gbk + v[4] + u8"\r\n注册IP="_gbk + v[5] + u8"\r\n注册邮箱="_gbk + v[6] +
         u8"\r\n注册手机="_gbk + v[7] + u8"\r\n注册地点="_gbk + v[8] + u8"\r\n注册时间="_gbk + v[9] +
         u8"\r\n备注信息="_gbk + v[10] + "\r\n";
}

// Where each value shows: "注册IP" sits below the other registration boxes.
Boxes Shown(const Entry& e) {
  const auto& v = e.values;
  return {e.title, v[0], v[1], v[2], v[3], v[4], v[6], v[7], v[8], v[9], v[5], v[10]};
}

Entry Retitled(Entry e, std::string title) {
  e.title = std::move(title);
  return e;
}

// Every value different, so a value shown in the wrong box is caught.
const Entry kMail = {
    u8"网易邮箱"_gbk,
    {"mail.163.com", "alice", "pw1", "13800000000", "alice@163.com", "10.0.0.1", "old@163.com",
     "13900000000", u8"北京"_gbk, "2020-01-02 03:04", u8R"(第一行\r\n第二行)"_gbk}};
const Entry kAbc = {
    "abc", {"abc.example", "bob", "pw2", u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"无"_gbk}};
const std::string kTwo = Section(kMail) + Section(kAbc);

// A section that does not count as an entry: its site address is empty.
const std::string kWithEmptySite = kTwo + u8"[空站]\r\n网址=\r\n账号=old\r\n"_gbk;

// A new entry with only the four required boxes typed.
const Entry kTyped = {
    "Shop",
    {"shop.example", "carol", "secret", u8"无"_gbk, u8"无"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"未知"_gbk, u8"无"_gbk}};
const Boxes kTypedOnly = {"Shop", "shop.example", "carol", "secret", "", "", "", "", "", "", "",
                          ""};
const Boxes kEmptyBoxes{};

constexpr const char* kConfirm = u8"你确定要删除此项吗？ (删除后无法恢复)"_gbk;

// The user's actions, each of which must be possible.
struct Driver {
  ProgramFixture& program;
  HeadlessWindow& window;
};
using Step = std::function<void(Driver&)>;

Step Select(int index) {
  return [=](Driver& d) { EXPECT_TRUE(d.window.SelectItem(u8"列表框_项目列表"_gbk, index)) << index; };
}
Step Click(const char* button) {
  return [=](Driver& d) { EXPECT_TRUE(d.window.Click(button)) << button; };
}
// Selects the box's whole text and types over it (an empty text clears it).
Step Replace(const char* box, std::string text) {
  return [=](Driver& d) {
    d.window.EditState(box).SelectAll();
    EXPECT_TRUE(d.window.Type(box, text)) << box;
  };
}
Step ClickRefused(const char* button) {
  return [=](Driver& d) { EXPECT_FALSE(d.window.Click(button)) << button; };
}
Step TypeRefused(const char* box) {
  return [=](Driver& d) { EXPECT_FALSE(d.window.Type(box, "x")) << box; };
}
// The answer of the next message box.
Step Answer(MessageAnswer answer) {
  return [=](Driver& d) { d.program.toolkit.QueueMessageAnswer(answer); };
}
Step SetFileMode(std::filesystem::perms mode) {
  return [=](Driver& d) { std::filesystem::permissions(d.program.RegisterPath(), mode); };
}
const std::filesystem::perms kReadOnlyFile = std::filesystem::perms(0444);
const std::filesystem::perms kWritableFile = std::filesystem::perms(0644);

std::vector<Step> Steps(std::initializer_list<Step> steps) { return steps; }
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Step> kNewShop = Steps(
    {Click(u8"按钮_新建项"_gbk), Replace(u8"编辑框_标题"_gbk, "Shop"), Replace(u8"编辑框_网址"_gbk, "shop.example"),
     Replace(u8"编辑框_账号"_gbk, "carol"), Replace(u8"编辑框_密码"_gbk, "secret")});
const std::vector<Step> kDeleteFirst =
    Steps({Select(0), Answer(MessageAnswer::Ok), Click(u8"按钮_删除项"_gbk)});

// Deleted: the boxes still show, read-only, the entry just deleted; nothing
// is selected, and nothing can be edited or deleted until an entry is.
enum class State { Idle, Viewing, NewEntry, Editing, Cancelled, Deleted };

struct Scenario {
  const char* name;
  std::optional<std::string> register_bytes;  // nothing: no data file
  std::vector<Step> steps;
  State state;
  Boxes boxes;
  std::vector<std::string> items;
  int selection;
  std::string caption;
  std::vector<std::string> messages;
  std::optional<std::string> file;  // nothing: still no data file
  const char* focus = nullptr;      // the control with the focus, when it matters
};

// The controls that tell the workflow's state apart. Editing and deleting
// act on the selected entry, so they are possible only while the boxes show
// it.
void ExpectState(HeadlessWindow& window, State state, bool list_empty) {
  const bool new_entry = state == State::NewEntry, editing = state == State::Editing;
  const bool saving = new_entry || editing;
  toolkit::Button& new_button = window.ButtonNamed(u8"按钮_新建项"_gbk);
  toolkit::Button& edit_button = window.ButtonNamed(u8"按钮_编辑项"_gbk);
  EXPECT_EQ(new_button.Caption(), new_entry ? u8"取消"_gbk : u8"新建项"_gbk);
  EXPECT_EQ(new_button.Enabled(), !editing);
  EXPECT_EQ(edit_button.Caption(), saving ? u8"保存项"_gbk : u8"编辑项"_gbk);
  EXPECT_EQ(edit_button.Enabled(), state == State::Viewing || saving);
  EXPECT_EQ(window.ButtonNamed(u8"按钮_删除项"_gbk).Enabled(), state == State::Viewing);
  EXPECT_EQ(window.List(u8"列表框_项目列表"_gbk).Enabled(), !saving);
  EXPECT_EQ(window.ButtonNamed(u8"按钮_取当前时间"_gbk).Enabled(), saving);
  EXPECT_EQ(window.ButtonNamed(u8"按钮_取当前IP"_gbk).Enabled(), saving);

  const bool boxes_enabled = state != State::Idle && !(state == State::Cancelled && list_empty);
  for (const char* name : kBoxes) {
    SCOPED_TRACE(name);
    const toolkit::EditBox& box = window.Edit(name);
    const bool read_only = state == State::Viewing || state == State::Cancelled ||
                           state == State::Deleted ||
                           (editing && std::string_view(name) == u8"编辑框_标题"_gbk);
    EXPECT_EQ(box.Enabled(), boxes_enabled);
    EXPECT_EQ(box.ReadOnly(), read_only);
    const bool white = state != State::Idle && !read_only;
    EXPECT_EQ(box.Background(), white ? toolkit::kWhite : toolkit::kDefaultBackground);
  }
}

// Failures name the scenario rather than dump its bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class EntryWorkflowTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(EntryWorkflowTest, LeavesTheWindowAndTheFileAsExpected) {
  const Scenario& s = GetParam();
  ProgramFixture program;
  if (s.register_bytes) program.WriteSealedRegister(*s.register_bytes);
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  Driver driver{program, *window};
  for (const Step& step : s.steps) step(driver);

  toolkit::ListBox& list = window->List(u8"列表框_项目列表"_gbk);
  ExpectState(*window, s.state, list.Count() == 0);
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    EXPECT_EQ(window->Edit(kBoxes[i]).Text(), s.boxes[i]) << kBoxes[i];
  }
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  EXPECT_EQ(items, s.items);
  EXPECT_EQ(list.Selection(), s.selection);
  EXPECT_EQ(window->Caption(), s.caption);

  std::vector<std::string> messages;
  // A register is opened with its password first.
  const std::size_t unlock_prompts = s.register_bytes ? 1 : 0;
  for (const toolkit::ShownDialog& dialog :
       program.toolkit.Dialogs() | std::views::drop(unlock_prompts)) {
    ASSERT_EQ(dialog.kind, toolkit::ShownDialog::Kind::Message);
    EXPECT_EQ(dialog.caption, u8"信息："_gbk);
    // Only the delete confirmation offers Cancel.
    const bool asks = dialog.text == kConfirm;
    EXPECT_EQ(dialog.buttons,
              asks ? toolkit::MessageButtons::OkCancel : toolkit::MessageButtons::Ok);
    messages.push_back(dialog.text);
  }
  EXPECT_EQ(messages, s.messages);
  EXPECT_EQ(program.toolkit.UnusedAnswers(), 0u);

  EXPECT_EQ(std::filesystem::exists(program.RegisterPath()), s.file.has_value());
  if (s.file) {
    EXPECT_EQ(program.ReadRegister(), *s.file);
  }
  if (s.focus) {
    EXPECT_EQ(window->FocusedControl(), s.focus);
  }
}

Boxes With(Boxes boxes, std::size_t index, std::string text) {
  boxes[index] = std::move(text);
  return boxes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::vector<Scenario> Scenarios() {
  const std::vector<std::string> two = {u8"网易邮箱"_gbk, "abc"};
  const std::string counted2 = u8"Molvane 2个项目"_gbk;
  const auto no_messages = std::vector<std::string>{};
  const std::string mail_without_site = Replaced(kTwo, u8"网址=mail.163.com"_gbk, u8"网址="_gbk);
  // clang-format off
  return {
    // Viewing.
    {"StartsIdleWithoutAFile", std::nullopt, {},
     State::Idle, kEmptyBoxes, {}, -1, "Molvane", no_messages, std::nullopt},
    {"SelectingShowsTheEntryReadOnly", kTwo, Steps({Select(0)}),
     State::Viewing, Shown(kMail), two, 0, counted2, no_messages, kTwo},
    {"SelectingAnotherEntryShowsItsValues", kTwo, Steps({Select(0), Select(1)}),
     State::Viewing, Shown(kAbc), two, 1, counted2, no_messages, kTwo},

    // New entry and Cancel.
    {"NewFromIdleOpensEmptyEditableBoxes", std::nullopt, Steps({Click(u8"按钮_新建项"_gbk)}),
     State::NewEntry, kEmptyBoxes, {}, -1, "Molvane", no_messages, std::nullopt,
     u8"编辑框_标题"_gbk},
    {"NewWhileViewingStartsAsACopy", kTwo, Steps({Select(0), Click(u8"按钮_新建项"_gbk)}),
     State::NewEntry, Shown(kMail), two, 0, counted2, no_messages, kTwo, u8"编辑框_标题"_gbk},
    {"CancelWithAnEmptyListKeepsTypedTextsInDisabledBoxes", std::nullopt,
     Steps({Click(u8"按钮_新建项"_gbk), Replace(u8"编辑框_标题"_gbk, "x"), Replace(u8"编辑框_网址"_gbk, "y"),
            Click(u8"按钮_新建项"_gbk)}),
     State::Cancelled, With(With(kEmptyBoxes, 0, "x"), 1, "y"), {}, -1, "Molvane",
     no_messages, std::nullopt},
    // Delete would act on the selected entry, which the boxes no longer show.
    {"CancelWhileViewingKeepsTypedTextsAndTheSelection", kTwo,
     Steps({Select(1), Click(u8"按钮_新建项"_gbk), ClickRefused(u8"按钮_删除项"_gbk),
            Replace(u8"编辑框_网址"_gbk, "changed"), Click(u8"按钮_新建项"_gbk), ClickRefused(u8"按钮_删除项"_gbk)}),
     State::Cancelled, With(Shown(kAbc), 1, "changed"), two, 1, counted2, no_messages,
     kTwo},
    {"SelectingAfterCancelShowsTheStoredEntry", kTwo,
     Steps({Select(1), Click(u8"按钮_新建项"_gbk), Replace(u8"编辑框_网址"_gbk, "changed"),
            Click(u8"按钮_新建项"_gbk), Select(1)}),
     State::Viewing, Shown(kAbc), two, 1, counted2, no_messages, kTwo},
    {"NewAgainAfterCancel", std::nullopt,
     Steps({Click(u8"按钮_新建项"_gbk), Replace(u8"编辑框_标题"_gbk, "x"), Click(u8"按钮_新建项"_gbk),
            Click(u8"按钮_新建项"_gbk)}),
     State::NewEntry, With(kEmptyBoxes, 0, "x"), {}, -1, "Molvane", no_messages,
     std::nullopt},

    // Saving a new entry.
    {"SaveFillsDefaultsIntoTheBoxesAndCreatesTheFile", std::nullopt,
     kNewShop + Steps({Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(kTyped), {"Shop"}, 0, u8"Molvane 1个项目"_gbk, no_messages,
     Section(kTyped)},
    {"SaveOfACopyUnderANewTitleIsListedLastAndSelected", kTwo,
     Steps({Select(0), Click(u8"按钮_新建项"_gbk), Replace(u8"编辑框_标题"_gbk, u8"网易邮箱2"_gbk),
            Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(Retitled(kMail, u8"网易邮箱2"_gbk)), {u8"网易邮箱"_gbk, "abc", u8"网易邮箱2"_gbk},
     2, u8"Molvane 3个项目"_gbk, no_messages, kTwo + Section(Retitled(kMail, u8"网易邮箱2"_gbk))},
    {"ASectionWithoutASiteIsWrittenOverAndListedTwice", kWithEmptySite,
     kNewShop + Steps({Replace(u8"编辑框_标题"_gbk, u8"空站"_gbk), Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(Retitled(kTyped, u8"空站"_gbk)), {u8"网易邮箱"_gbk, "abc", u8"空站"_gbk, u8"空站"_gbk}, 3,
     u8"Molvane 4个项目"_gbk, no_messages,
     kTwo + u8"[空站]\r\n网址=shop.example\r\n账号=carol\r\n密码=secret\r\n手机=无\r\n邮箱=无\r\n"_gbk
            u8"注册IP=未知\r\n注册邮箱=未知\r\n注册手机=未知\r\n注册地点=未知\r\n注册时间=未知\r\n"_gbk
            u8"备注信息=无\r\n"_gbk},
    {"AnEmptiedSiteNoLongerCountsAsAnEntry", mail_without_site,
     kNewShop + Steps({Replace(u8"编辑框_标题"_gbk, u8"网易邮箱"_gbk), Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(Retitled(kTyped, u8"网易邮箱"_gbk)),
     {u8"网易邮箱"_gbk, "abc", u8"网易邮箱"_gbk}, 2, u8"Molvane 3个项目"_gbk, no_messages,
     Section(Retitled(kTyped, u8"网易邮箱"_gbk)) + Section(kAbc)},

    // Refused saves: nothing is written and the new entry stays open.
    {"EmptyTitleIsRefusedFirst", kTwo, Steps({Click(u8"按钮_新建项"_gbk), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, kEmptyBoxes, two, -1, counted2, {u8"标题不能为空"_gbk}, kTwo},
    {"TakenTitleIsRefusedAndTheTitleGetsTheFocus", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_标题"_gbk, u8"网易邮箱"_gbk), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(kTypedOnly, 0, u8"网易邮箱"_gbk), two, -1, counted2,
     {u8"项目标题已存在！"_gbk}, kTwo, u8"编辑框_标题"_gbk},
    {"TitlesDifferingInLetterCaseAreTheSame", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_标题"_gbk, "ABC"), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(kTypedOnly, 0, "ABC"), two, -1, counted2,
     {u8"项目标题已存在！"_gbk}, kTwo, u8"编辑框_标题"_gbk},
    {"EmptySiteIsRefused", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_网址"_gbk, ""), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(kTypedOnly, 1, ""), two, -1, counted2, {u8"网址不能为空"_gbk}, kTwo},
    {"EmptyAccountIsReportedBeforeEmptyPassword", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_账号"_gbk, ""), Replace(u8"编辑框_密码"_gbk, ""),
                       Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(With(kTypedOnly, 2, ""), 3, ""), two, -1, counted2,
     {u8"账号不能为空"_gbk}, kTwo},
    {"EmptyPasswordIsRefused", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_密码"_gbk, ""), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(kTypedOnly, 3, ""), two, -1, counted2, {u8"密码不能为空"_gbk}, kTwo},
    {"EachRefusalIsShownOnceAndSaveCanBeRetried", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_密码"_gbk, ""), Click(u8"按钮_编辑项"_gbk),
                       Replace(u8"编辑框_密码"_gbk, "secret"), Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(kTyped), {u8"网易邮箱"_gbk, "abc", "Shop"}, 2, u8"Molvane 3个项目"_gbk,
     {u8"密码不能为空"_gbk}, kTwo + Section(kTyped)},

    // Editing an existing entry.
    {"EditingKeepsTheTitleFixed", kTwo,
     Steps({Select(0), Click(u8"按钮_编辑项"_gbk), TypeRefused(u8"编辑框_标题"_gbk)}),
     State::Editing, Shown(kMail), two, 0, counted2, no_messages, kTwo},
    {"SaveOfAnEditReplacesValuesInPlaceWithoutAddingAnItem", kTwo,
     Steps({Select(0), Click(u8"按钮_编辑项"_gbk), Replace(u8"编辑框_密码"_gbk, "new"),
            Replace(u8"编辑框_手机"_gbk, ""), Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, With(With(Shown(kMail), 3, "new"), 4, u8"无"_gbk), two, 0, counted2,
     no_messages, Replaced(Replaced(kTwo, u8"密码=pw1"_gbk, u8"密码=new"_gbk), u8"手机=13800000000"_gbk, u8"手机=无"_gbk)},
    {"AnEditIsCheckedButNotForExistence", kTwo,
     Steps({Select(1), Click(u8"按钮_编辑项"_gbk), Replace(u8"编辑框_网址"_gbk, ""), Click(u8"按钮_编辑项"_gbk)}),
     State::Editing, With(Shown(kAbc), 1, ""), two, 1, counted2, {u8"网址不能为空"_gbk}, kTwo},

    // Deleting.
    {"DeleteRemovesTheSectionAndTheItemButNotTheTexts", kTwo, kDeleteFirst,
     State::Deleted, Shown(kMail), {"abc"}, -1, u8"Molvane 1个项目"_gbk,
     {kConfirm, u8"删除成功！"_gbk}, Section(kAbc)},
    {"DeleteCancelledDeletesNothing", kTwo,
     Steps({Select(0), Answer(MessageAnswer::Cancel), Click(u8"按钮_删除项"_gbk)}),
     State::Viewing, Shown(kMail), two, 0, counted2, {kConfirm}, kTwo},
    {"DeleteConfirmationClosedDeletesNothing", kTwo, Steps({Select(0), Click(u8"按钮_删除项"_gbk)}),
     State::Viewing, Shown(kMail), two, 0, counted2, {kConfirm}, kTwo},
    // The deleted entry's texts stay in the boxes: neither a second Delete
    // nor an edit that would write them back without a list item is possible.
    {"NeitherDeleteNorEditAfterADelete", kTwo,
     kDeleteFirst + Steps({ClickRefused(u8"按钮_删除项"_gbk), ClickRefused(u8"按钮_编辑项"_gbk)}),
     State::Deleted, Shown(kMail), {"abc"}, -1, u8"Molvane 1个项目"_gbk,
     {kConfirm, u8"删除成功！"_gbk}, Section(kAbc)},
    {"SelectingAfterADeleteViewsAgain", kTwo, kDeleteFirst + Steps({Select(0)}),
     State::Viewing, Shown(kAbc), {"abc"}, 0, u8"Molvane 1个项目"_gbk,
     {kConfirm, u8"删除成功！"_gbk}, Section(kAbc)},
    {"NewAfterADeleteStartsAsACopy", kTwo, kDeleteFirst + Steps({Click(u8"按钮_新建项"_gbk)}),
     State::NewEntry, Shown(kMail), {"abc"}, -1, u8"Molvane 1个项目"_gbk,
     {kConfirm, u8"删除成功！"_gbk}, Section(kAbc), u8"编辑框_标题"_gbk},
    {"DeletingTheLastEntryLeavesAFileWithoutSections", Section(kAbc),
     Steps({Select(0), Answer(MessageAnswer::Ok), Click(u8"按钮_删除项"_gbk)}),
     State::Deleted, Shown(kAbc), {}, -1, u8"Molvane 0个项目"_gbk, {kConfirm, u8"删除成功！"_gbk}, ""},

    // A register that cannot be written: the failure is reported and the
    // user's work stays open for another try.
    {"FailedSaveOfANewEntryKeepsItOpen", kTwo,
     Steps({SetFileMode(kReadOnlyFile)}) + kNewShop + Steps({Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, Shown(kTyped), two, -1, counted2, {u8"保存失败！"_gbk}, kTwo},
    {"FailedSaveOfAnEditKeepsItOpen", kTwo,
     Steps({Select(0), SetFileMode(kReadOnlyFile), Click(u8"按钮_编辑项"_gbk),
            Replace(u8"编辑框_密码"_gbk, "new"), Click(u8"按钮_编辑项"_gbk)}),
     State::Editing, With(Shown(kMail), 3, "new"), two, 0, counted2, {u8"保存失败！"_gbk}, kTwo},
    {"SaveSucceedsOnceTheFileCanBeWrittenAgain", kTwo,
     Steps({SetFileMode(kReadOnlyFile)}) + kNewShop +
         Steps({Click(u8"按钮_编辑项"_gbk), SetFileMode(kWritableFile), Click(u8"按钮_编辑项"_gbk)}),
     State::Viewing, Shown(kTyped), {u8"网易邮箱"_gbk, "abc", "Shop"}, 2, u8"Molvane 3个项目"_gbk,
     {u8"保存失败！"_gbk}, kTwo + Section(kTyped)},
    {"FailedDeleteChangesNothing", kTwo,
     Steps({SetFileMode(kReadOnlyFile)}) + kDeleteFirst,
     State::Viewing, Shown(kMail), two, 0, counted2, {kConfirm, u8"删除失败！"_gbk}, kTwo},
    // A blank title is not empty, but the register refuses a blank section name.
    {"BlankTitleIsNotEmptyButCannotBeStored", kTwo,
     kNewShop + Steps({Replace(u8"编辑框_标题"_gbk, " "), Click(u8"按钮_编辑项"_gbk)}),
     State::NewEntry, With(Shown(kTyped), 0, " "), two, -1, counted2, {u8"保存失败！"_gbk}, kTwo},
  };
  // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EntryWorkflowTest, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(SetFieldsReadOnly, FollowsTheFlagsInBoxOrderAndTreatsMissingFlagsAsFalse) {
  ProgramFixture program;
  HeadlessWindow* window = program.LoadMainWindow();
  ASSERT_NE(window, nullptr);
  // Every second box read-only; the last four flags are left out.
  const std::array<bool, 8> flags = {true, false, true, false, true, false, true, false};
  SetFieldsReadOnly(*window, flags);
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    SCOPED_TRACE(kBoxes[i]);
    const bool read_only = i < flags.size() && flags[i];
    EXPECT_EQ(window->Edit(kBoxes[i]).ReadOnly(), read_only);
    EXPECT_EQ(window->Edit(kBoxes[i]).Background(),
              read_only ? toolkit::kDefaultBackground : toolkit::kWhite);
  }
}

}  // namespace
}  // namespace molvane
