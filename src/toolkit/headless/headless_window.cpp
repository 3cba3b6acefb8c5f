#include "toolkit/headless/headless_window.h"

#include <algorithm>

#include "toolkit/dispatch.h"
#include "toolkit/headless/headless_toolkit.h"
#include "toolkit/list_keys.h"

namespace molvane::toolkit {

namespace {

std::unique_ptr<Control> MakeControl(HeadlessWindow& window, const ControlForm& form) {
  switch (form.kind) {
    case ControlKind::ListBox:
      return std::make_unique<HeadlessListBox>(window, form);
    case ControlKind::EditBox:
    case ControlKind::MultiLineEditBox:
      return std::make_unique<HeadlessEditBox>(window, form);
    case ControlKind::Label:
      return std::make_unique<HeadlessLabel>(form);
    case ControlKind::Button:
      return std::make_unique<HeadlessButton>(window, form);
  }
  HeadlessFailure("unknown control kind of", form.name);
}

bool IsEdit(ControlKind kind) {
  return kind == ControlKind::EditBox || kind == ControlKind::MultiLineEditBox;
}

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessToolkit& toolkit, const WindowForm& form, Bindings bindings)
    : toolkit_(toolkit),
      form_(form),
      bindings_(CheckBindings(form, std::move(bindings))),
      caption_(form.caption) {
  for (const ControlForm& control : form.controls) {
    controls_.push_back({&control, MakeControl(*this, control)});
  }
  for (const MenuItemForm& item : form.menu_items) {
    menu_items_.push_back(std::make_unique<HeadlessMenuItem>(item));
  }
}

HeadlessWindow::Slot& HeadlessWindow::Find(std::string_view name) {
  const auto slot =
      std::ranges::find_if(controls_, [&](const Slot& s) { return s.form->name == name; });
  if (slot == controls_.end()) HeadlessFailure("no control named", name);
  return *slot;
}

template <class T>
T& HeadlessWindow::Named(std::string_view name, std::string_view kind_text) {
  auto* control = dynamic_cast<T*>(Find(name).control.get());
  if (control == nullptr) HeadlessFailure(kind_text, name);
  return *control;
}

EditBox& HeadlessWindow::Edit(std::string_view name) { return EditState(name); }

HeadlessEditBox& HeadlessWindow::EditState(std::string_view name) {
  return Named<HeadlessEditBox>(name, "not an edit box:");
}

ListBox& HeadlessWindow::List(std::string_view name) {
  return Named<HeadlessListBox>(name, "not a list box:");
}

Button& HeadlessWindow::ButtonNamed(std::string_view name) {
  return Named<HeadlessButton>(name, "not a button:");
}

const HeadlessLabel& HeadlessWindow::Label(std::string_view name) {
  return Named<HeadlessLabel>(name, "not a label:");
}

Control& HeadlessWindow::ControlNamed(std::string_view name) { return *Find(name).control; }

MenuItem& HeadlessWindow::Menu(std::string_view name) {
  const auto item = std::ranges::find(form_.menu_items, name, &MenuItemForm::name);
  if (item == form_.menu_items.end()) HeadlessFailure("no menu item named", name);
  return *menu_items_[static_cast<std::size_t>(item - form_.menu_items.begin())];
}

void HeadlessWindow::PopupMenuAtCursor(int dx, int dy) { Popup({dx, dy, {}, true}); }

void HeadlessWindow::PopupMenuAt(int x, int y) { Popup({x, y, {}, false}); }

void HeadlessWindow::Popup(PopupRecord popup) {
  if (auto choice = toolkit_.TakeMenuChoice()) {
    if (Menu(*choice).Enabled() && open_ && toolkit_.Delivering()) popup.chosen = *choice;
  }
  const std::string chosen = popup.chosen;
  toolkit_.RecordPopup(std::move(popup));
  if (!chosen.empty()) Raise(chosen, EventKind::MenuSelected);
}

void HeadlessWindow::Close() {
  if (!open_ || closing_ || !toolkit_.Delivering()) return;
  closing_ = true;
  toolkit_.NoteClosing(*this);
  Raise({}, EventKind::Destroying);
  open_ = false;
  shown_ = false;
}

bool HeadlessWindow::CanTakeInput() const {
  return toolkit_.Delivering() && open_ && shown_ && blockers_ == 0;
}

bool HeadlessWindow::Accepts(std::string_view name) {
  return CanTakeInput() && ControlNamed(name).Enabled();
}

bool HeadlessWindow::SelectItem(std::string_view list, int index) {
  HeadlessListBox& box = Named<HeadlessListBox>(list, "not a list box:");
  if (!Accepts(list) || index < 0 || index >= box.Count()) return false;
  MoveFocus(list);
  box.SetSelection(index);
  Raise(list, EventKind::ItemSelected);
  return true;
}

bool HeadlessWindow::Click(std::string_view button) {
  static_cast<void>(ButtonNamed(button));
  if (!Accepts(button)) return false;
  MoveFocus(button);
  Raise(button, EventKind::Clicked);
  return true;
}

// The key goes to the list's handler first, then the list answers it: a
// selection key selects as the user's click does.
bool HeadlessWindow::KeyDown(std::string_view list, int key, int shift) {
  ListBox& box = List(list);
  if (!Accepts(list)) return false;
  MoveFocus(list);
  Raise(list, EventKind::KeyDown, key, shift);
  if (!Accepts(list)) return true;
  const int page_rows = Find(list).form->height / kListRowHeight;
  const auto target = SelectionAfterKey(key, box.Selection(), box.Count(), page_rows);
  if (target && *target != box.Selection()) {
    box.SetSelection(*target);
    Raise(list, EventKind::ItemSelected);
  }
  return true;
}

bool HeadlessWindow::RightButtonUp(std::string_view list, int x, int y, int shift) {
  static_cast<void>(List(list));
  if (!Accepts(list)) return false;
  Raise(list, EventKind::RightButtonUp, 0, shift, x, y);
  return true;
}

bool HeadlessWindow::Focus(std::string_view name) {
  if (Find(name).form->kind == ControlKind::Label) HeadlessFailure("a label takes no focus:", name);
  if (!Accepts(name)) return false;
  MoveFocus(name);
  return true;
}

bool HeadlessWindow::DoubleClick(std::string_view name) {
  const ControlKind kind = Find(name).form->kind;
  if (kind != ControlKind::Label && !IsEdit(kind))
    HeadlessFailure("only labels and edit boxes are double-clicked:", name);
  if (!Accepts(name)) return false;
  if (IsEdit(kind)) MoveFocus(name);
  Raise(name, EventKind::DoubleClicked);
  return true;
}

bool HeadlessWindow::Type(std::string_view edit, std::string_view text) {
  HeadlessEditBox& box = EditState(edit);
  if (!Accepts(edit) || box.ReadOnly()) return false;
  MoveFocus(edit);
  // The focus handler may have changed the box or opened and closed a window.
  if (!Accepts(edit) || box.ReadOnly()) return false;
  box.InsertTyped(text);
  return true;
}

bool HeadlessWindow::CloseBox() {
  if (!CanTakeInput()) return false;
  Close();
  return true;
}

bool HeadlessWindow::PressEscape() {
  if (!CanTakeInput()) return false;
  if (form_.escape_closes) Close();
  return true;
}

// The first enabled control that can hold the focus gets it.
void HeadlessWindow::Show() {
  shown_ = true;
  for (const Slot& slot : controls_) {
    if (slot.form->kind != ControlKind::Label && slot.control->Enabled()) {
      MoveFocus(slot.form->name);
      return;
    }
  }
}

void HeadlessWindow::MoveFocus(std::string_view name) {
  if (focused_ == name) return;
  focused_ = name;
  if (IsEdit(Find(name).form->kind)) Raise(name, EventKind::GotFocus);
}

// The window becomes active again once nothing blocks it.
void HeadlessWindow::Unblock() {
  --blockers_;
  static_cast<void>(Reactivate());
}

// Its focused box gets the focus back and says so, as a native edit box
// does when its window is reactivated.
bool HeadlessWindow::Reactivate() {
  if (!CanTakeInput()) return false;
  if (focused_.empty()) return true;
  const Slot& slot = Find(focused_);
  if (IsEdit(slot.form->kind) && slot.control->Enabled()) Raise(focused_, EventKind::GotFocus);
  return true;
}

void HeadlessWindow::Raise(std::string_view source, EventKind kind, int key, int shift, int x,
                           int y) {
  if (!toolkit_.Delivering() || !open_) return;
  Deliver(bindings_, closing_ ? WindowPhase::kClosing : WindowPhase::kOpen, source, kind,
          Event{*this, key, shift, x, y});
}

}  // namespace molvane::toolkit
