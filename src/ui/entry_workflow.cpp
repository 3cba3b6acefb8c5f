#include "ui/entry_workflow.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogs.h"
#include "store/own_writes.h"
#include "store/record_store.h"
#include "text/gbk_literal.h"
#include "ui/main_window_lifecycle.h"
#include "ui/main_window_names.h"

namespace molvane {

namespace {

// One field box: the key it is stored under and what a Save does when it
// is empty, either refuse with a message or fill in a default.
struct FieldBox {
  std::string_view box;
  std::string_view key;         // empty for the title, which names the section
  std::string_view refusal;     // the message when a Save finds the box empty
  std::string_view when_empty;  // otherwise the text a Save fills in
};

// The twelve boxes in the order of SetFieldsReadOnly's flags. Loading and
// saving walk the keys in the store's order instead (kFieldKeys), where
// "注册IP" comes before the other registration fields.
// clang-format off
constexpr std::array<FieldBox, 12> kFieldBoxes = {{
    {kTitleBox,           "",          u8"标题不能为空"_gbk, ""},
    {kSiteBox,            u8"网址"_gbk,      u8"网址不能为空"_gbk, ""},
    {kAccountBox,         u8"账号"_gbk,      u8"账号不能为空"_gbk, ""},
    {kPasswordBox,        u8"密码"_gbk,      u8"密码不能为空"_gbk, ""},
    {kPhoneBox,           u8"手机"_gbk,      "",             u8"无"_gbk},
    {kMailBox,            u8"邮箱"_gbk,      "",             u8"无"_gbk},
    {kRegisteredMailBox,  u8"注册邮箱"_gbk,  "",             u8"未知"_gbk},
    {kRegisteredPhoneBox, u8"注册手机"_gbk,  "",             u8"未知"_gbk},
    {kPlaceBox,           u8"注册地点"_gbk,  "",             u8"未知"_gbk},
    {kTimeBox,            u8"注册时间"_gbk,  "",             u8"未知"_gbk},
    {kIpBox,              u8"注册IP"_gbk,    "",             u8"未知"_gbk},
    {kRemarksBox,         u8"备注信息"_gbk,  "",             u8"无"_gbk},
}};
// clang-format on

constexpr const FieldBox& kTitleField = kFieldBoxes[0];

// The row of a stored key.
constexpr const FieldBox& BoxOfKey(std::string_view key) {
  return *std::ranges::find(kFieldBoxes, key, &FieldBox::key);
}

constexpr bool EveryKeyHasOneBox() {
  return std::ranges::all_of(kFieldKeys, [](std::string_view key) {
    return !key.empty() && std::ranges::count(kFieldBoxes, key, &FieldBox::key) == 1;
  });
}
static_assert(EveryKeyHasOneBox());

// Stands for all twelve boxes when telling whether they are enabled yet.
constexpr std::string_view kProbeBox = kMailBox;

constexpr std::string_view kNewCaption = u8"新建项"_gbk;
constexpr std::string_view kCancelCaption = u8"取消"_gbk;
constexpr std::string_view kEditCaption = u8"编辑项"_gbk;
constexpr std::string_view kSaveCaption = u8"保存项"_gbk;

constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;
constexpr int kCancelAnswer = 1;

constexpr std::array<bool, 12> kAllReadOnly = {true, true, true, true, true, true,
                                               true, true, true, true, true, true};
constexpr std::array<bool, 1> kOnlyTitleReadOnly = {true};
constexpr std::span<const bool> kAllEditable{};

void SetFieldsEnabled(toolkit::Window& window, bool enabled) {
  for (const FieldBox& field : kFieldBoxes) window.Edit(field.box).SetEnabled(enabled);
}

void EnableFieldsOnFirstUse(toolkit::Window& window) {
  if (!window.Edit(kProbeBox).Enabled()) SetFieldsEnabled(window, true);
}

void SetTimeAndIpButtonsEnabled(toolkit::Window& window, bool enabled) {
  window.ButtonNamed(kIpButton).SetEnabled(enabled);
  window.ButtonNamed(kTimeButton).SetEnabled(enabled);
}

// The title box is editable exactly while a new entry is being made.
bool MakingNewEntry(toolkit::Window& window) { return !window.Edit(kTitleBox).ReadOnly(); }

// An entry exists exactly when its site address is not empty; a section
// without one may be written over.
bool EntryExists(const App& app, std::string_view title) {
  return !ReadValue(app.session.DataFilePath, title, u8"网址"_gbk).empty();
}

struct Refusal {
  std::string_view message;
  bool focus_title;
};

// The first check that the boxes fail, in the order the user is told.
std::optional<Refusal> FirstRefusal(const App& app, toolkit::Window& window) {
  for (const FieldBox& field : kFieldBoxes) {
    if (field.refusal.empty()) continue;
    const std::string text = window.Edit(field.box).Text();
    if (text.empty()) return Refusal{field.refusal, false};
    if (&field == &kTitleField && MakingNewEntry(window) && EntryExists(app, text)) {
      return Refusal{u8"项目标题已存在！"_gbk, true};
    }
  }
  return std::nullopt;
}

// The defaults go into the boxes themselves, so the user sees what is stored.
void FillEmptyBoxes(toolkit::Window& window) {
  for (std::string_view key : kFieldKeys) {
    const FieldBox& field = BoxOfKey(key);
    toolkit::EditBox& box = window.Edit(field.box);
    if (!field.when_empty.empty() && box.Text().empty()) box.SetText(field.when_empty);
  }
}

EntryValues ValuesInBoxes(toolkit::Window& window) {
  EntryValues values;
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    values[i] = window.Edit(BoxOfKey(kFieldKeys[i]).box).Text();
  }
  return values;
}

void StartEditing(toolkit::Window& window) {
  window.List(kTitleList).SetEnabled(false);
  window.ButtonNamed(kNewButton).SetEnabled(false);
  window.ButtonNamed(kEditButton).SetCaption(kSaveCaption);
  window.ButtonNamed(kDeleteButton).SetEnabled(false);
  SetTimeAndIpButtonsEnabled(window, true);
  SetFieldsReadOnly(window, kOnlyTitleReadOnly);
}

// What the user is told when a write of the register fails: that another
// program changed the file (which the store then never writes over), or
// `failure`.
std::string_view WriteFailure(const App& app, std::string_view failure) {
  static constexpr std::string_view kChangedOutside =
      u8"注册信息文件已被其他程序修改，本次修改未保存！"_gbk;
  return ChangedOutside(app.session.DataFilePath) ? kChangedOutside : failure;
}

void Save(App& app, toolkit::Window& window) {
  if (const std::optional<Refusal> refusal = FirstRefusal(app, window)) {
    ShowMessage(app.toolkit, refusal->message, kOkOnly);
    if (refusal->focus_title) window.Edit(kTitleBox).Focus();
    return;
  }
  FillEmptyBoxes(window);
  const std::string title = window.Edit(kTitleBox).Text();
  // The whole entry goes in one replacement of the file, so a failure leaves
  // the file as it was and nothing else changes: the user may try again.
  if (!WriteEntry(app.session.DataFilePath, title, ValuesInBoxes(window))) {
    ShowMessage(app.toolkit, WriteFailure(app, u8"保存失败！"_gbk), kOkOnly);
    return;
  }

  toolkit::ListBox& list = window.List(kTitleList);
  if (MakingNewEntry(window)) list.SetSelection(list.AddItem(title));
  UpdateTitleCounter(window);
  list.SetEnabled(true);
  window.ButtonNamed(kEditButton).SetCaption(kEditCaption);
  window.ButtonNamed(kNewButton).SetCaption(kNewCaption);
  window.ButtonNamed(kDeleteButton).SetEnabled(true);
  window.ButtonNamed(kNewButton).SetEnabled(true);
  SetTimeAndIpButtonsEnabled(window, false);
  SetFieldsReadOnly(window, kAllReadOnly);
}

}  // namespace

void SetFieldsReadOnly(toolkit::Window& window, std::span<const bool> read_only) {
  for (std::size_t i = 0; i < kFieldBoxes.size(); ++i) {
    const bool flag = i < read_only.size() && read_only[i];
    toolkit::EditBox& box = window.Edit(kFieldBoxes[i].box);
    box.SetReadOnly(flag);
    box.SetBackground(flag ? toolkit::kDefaultBackground : toolkit::kWhite);
  }
}

void OnEntrySelected(App& app, const toolkit::Event& event) {
  ShowSelectedEntry(app, event.window);
}

void ShowSelectedEntry(App& app, toolkit::Window& window) {
  const toolkit::ListBox& list = window.List(kTitleList);
  const std::string title = list.ItemText(list.Selection());
  window.Edit(kTitleBox).SetText(title);
  for (std::string_view key : kFieldKeys) {
    window.Edit(BoxOfKey(key).box).SetText(ReadValue(app.session.DataFilePath, title, key));
  }
  EnableFieldsOnFirstUse(window);
  SetFieldsReadOnly(window, kAllReadOnly);
  window.ButtonNamed(kEditButton).SetEnabled(true);
  window.ButtonNamed(kDeleteButton).SetEnabled(true);
}

void OnNewClicked(App& /*app*/, const toolkit::Event& event) {
  toolkit::Window& window = event.window;
  toolkit::ListBox& list = window.List(kTitleList);
  toolkit::Button& new_button = window.ButtonNamed(kNewButton);
  toolkit::Button& edit_button = window.ButtonNamed(kEditButton);
  list.SetEnabled(false);

  if (new_button.Caption() == kNewCaption) {
    // The boxes keep their texts: a new entry starts as a copy of the one shown.
    EnableFieldsOnFirstUse(window);
    SetTimeAndIpButtonsEnabled(window, true);
    edit_button.SetEnabled(true);
    // Delete acts on the list's selection, which the boxes no longer show.
    window.ButtonNamed(kDeleteButton).SetEnabled(false);
    new_button.SetCaption(kCancelCaption);
    edit_button.SetCaption(kSaveCaption);
    SetFieldsReadOnly(window, kAllEditable);
    window.Edit(kTitleBox).Focus();
    return;
  }

  // Cancel: the typed texts stay, read-only; nothing is reloaded or written.
  // Editing and deleting wait until the user selects an entry again.
  SetTimeAndIpButtonsEnabled(window, false);
  edit_button.SetEnabled(false);
  window.ButtonNamed(kDeleteButton).SetEnabled(false);
  new_button.SetCaption(kNewCaption);
  edit_button.SetCaption(kEditCaption);
  SetFieldsReadOnly(window, kAllReadOnly);
  if (list.Count() == 0) SetFieldsEnabled(window, false);
  list.SetEnabled(true);
}

void OnEditClicked(App& app, const toolkit::Event& event) {
  toolkit::Window& window = event.window;
  if (window.ButtonNamed(kEditButton).Caption() != kSaveCaption) {
    StartEditing(window);
  } else {
    Save(app, window);
  }
}

void OnDeleteClicked(App& app, const toolkit::Event& event) {
  if (ShowMessage(app.toolkit, u8"你确定要删除此项吗？ (删除后无法恢复)"_gbk, kOkCancel) ==
      kCancelAnswer) {
    return;
  }
  toolkit::Window& window = event.window;
  toolkit::ListBox& list = window.List(kTitleList);
  const std::string title = list.ItemText(list.Selection());
  if (!DeleteEntry(app.session.DataFilePath, title)) {
    ShowMessage(app.toolkit, WriteFailure(app, u8"删除失败！"_gbk), kOkOnly);
    return;
  }
  ShowMessage(app.toolkit, u8"删除成功！"_gbk, kOkOnly);
  // The selection is read again: the list is left alone when nothing is selected.
  if (const int selection = list.Selection(); selection >= 0) list.DeleteItem(selection);
  UpdateTitleCounter(window);
  // The boxes still show the deleted entry: editing it would write it back
  // without a list item, deleting it again would fail.
  window.ButtonNamed(kEditButton).SetEnabled(false);
  window.ButtonNamed(kDeleteButton).SetEnabled(false);
}

}  // namespace molvane
