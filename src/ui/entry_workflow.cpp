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

// The rules of the boxes come from the entry's fields (store/entry_fields.h);
// the title, which names the section, has only this one.
constexpr std::string_view kEmptyTitleRefusal = u8"标题不能为空"_gbk;

// The box that shows a stored key.
constexpr std::string_view BoxOfKey(std::string_view key) {
  return std::ranges::find(kFieldBoxes, key, &FieldBox::key)->box;
}

// Every field has one box, and every box but the title's shows a field.
constexpr bool BoxesMatchTheFields() {
  return kFieldBoxes.size() == kEntryFields.size() + 1 &&
         std::ranges::count(kFieldBoxes, std::string_view(), &FieldBox::key) == 1 &&
         std::ranges::all_of(kFieldKeys, [](std::string_view key) {
           return std::ranges::count(kFieldBoxes, key, &FieldBox::key) == 1;
         });
}
static_assert(BoxesMatchTheFields());
static_assert(kFieldBoxes[0].box == kTitleBox);

// Stands for all twelve boxes when telling whether they are enabled yet.
constexpr std::string_view kProbeBox = kMailBox;

constexpr std::string_view kNewCaption = u8"新建项"_gbk;
constexpr std::string_view kCancelCaption = u8"取消"_gbk;
constexpr std::string_view kEditCaption = u8"编辑项"_gbk;
constexpr std::string_view kSaveCaption = u8"保存项"_gbk;

constexpr auto kAllReadOnly = [] {
  std::array<bool, kFieldBoxes.size()> flags{};
  flags.fill(true);
  return flags;
}();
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
  return !ReadValue(app.session.DataFilePath, title, kPresenceKey).empty();
}

struct Refusal {
  std::string_view message;
  bool focus_title;
};

// The first check that the boxes fail, in the order the user is told: the
// title first, then the fields that refuse an empty box, in box order.
std::optional<Refusal> FirstRefusal(const App& app, toolkit::Window& window) {
  const std::string title = window.Edit(kTitleBox).Text();
  if (title.empty()) return Refusal{kEmptyTitleRefusal, false};
  if (MakingNewEntry(window) && EntryExists(app, title)) {
    return Refusal{u8"项目标题已存在！"_gbk, true};
  }
  for (const FieldBox& box : kFieldBoxes) {
    if (box.key.empty()) continue;
    const std::string_view refusal = kEntryFields[FieldIndexOfKey(box.key)].refusal;
    if (!refusal.empty() && window.Edit(box.box).Text().empty()) return Refusal{refusal, false};
  }
  return std::nullopt;
}

// The defaults go into the boxes themselves, so the user sees what is stored.
void FillEmptyBoxes(toolkit::Window& window) {
  for (const EntryField& field : kEntryFields) {
    toolkit::EditBox& box = window.Edit(BoxOfKey(field.key));
    if (!field.when_empty.empty() && box.Text().empty()) box.SetText(field.when_empty);
  }
}

EntryValues ValuesInBoxes(toolkit::Window& window) {
  EntryValues values;
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    values[i] = window.Edit(BoxOfKey(kFieldKeys[i])).Text();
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
    ShowMessage(app.toolkit, refusal->message, toolkit::MessageButtons::Ok);
    if (refusal->focus_title) window.Edit(kTitleBox).Focus();
    return;
  }
  FillEmptyBoxes(window);
  const std::string title = window.Edit(kTitleBox).Text();
  // The whole entry goes in one replacement of the file, so a failure leaves
  // the file as it was and nothing else changes: the user may try again.
  if (!WriteEntry(app.session.DataFilePath, title, ValuesInBoxes(window))) {
    ShowMessage(app.toolkit, WriteFailure(app, u8"保存失败！"_gbk), toolkit::MessageButtons::Ok);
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
    window.Edit(BoxOfKey(key)).SetText(ReadValue(app.session.DataFilePath, title, key));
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
  if (ShowMessage(app.toolkit, u8"你确定要删除此项吗？ (删除后无法恢复)"_gbk,
                  toolkit::MessageButtons::OkCancel) == toolkit::MessageAnswer::Cancel) {
    return;
  }
  toolkit::Window& window = event.window;
  toolkit::ListBox& list = window.List(kTitleList);
  const std::string title = list.ItemText(list.Selection());
  if (!DeleteEntry(app.session.DataFilePath, title)) {
    ShowMessage(app.toolkit, WriteFailure(app, u8"删除失败！"_gbk), toolkit::MessageButtons::Ok);
    return;
  }
  ShowMessage(app.toolkit, u8"删除成功！"_gbk, toolkit::MessageButtons::Ok);
  // The selection is read again: the list is left alone when nothing is selected.
  if (const int selection = list.Selection(); selection >= 0) list.DeleteItem(selection);
  UpdateTitleCounter(window);
  // The boxes still show the deleted entry: editing it would write it back
  // without a list item, deleting it again would fail.
  window.ButtonNamed(kEditButton).SetEnabled(false);
  window.ButtonNamed(kDeleteButton).SetEnabled(false);
}

}  // namespace molvane
