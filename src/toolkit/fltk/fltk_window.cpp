#include "toolkit/fltk/fltk_window.h"

#include <FL/Fl.H>

#include "text/gbk_codec.h"
#include "toolkit/fltk/desktop_scale.h"
#include "toolkit/fltk/outside_end.h"
#include "toolkit/named_control.h"

namespace molvane::toolkit::fltk {

FltkWindow::FltkWindow(const WindowForm& form, EventTable bindings)
    : FltkWindow(form, std::move(bindings),
                 CentredClientArea(form.width, form.height, form.frame)) {}

FltkWindow::FltkWindow(const WindowForm& form, EventTable bindings, PixelRect area)
    : Fl_Double_Window(area.x, area.y, area.width, area.height),
      form_(form),
      bindings_(std::move(bindings)) {
  // Both frames are fixed: the window can be neither resized nor maximised.
  size_range(area.width, area.height, area.width, area.height);
  xclass("molvane");
  callback(OnCloseRequest);
  SetCaption(form.caption);
  for (const ControlForm& control : form.controls) AddControl(control);
  end();
  BuildMenu();
}

void FltkWindow::AddControl(const ControlForm& control) {
  const std::string name(control.name);
  switch (control.kind) {
    case ControlKind::ListBox:
      lists_.emplace(name, new FltkListBox(*this, control));
      break;
    case ControlKind::EditBox:
      edits_.emplace(name, new FltkEditBox(*this, control));
      break;
    case ControlKind::MultiLineEditBox:
      edits_.emplace(name, new FltkMultiLineEditBox(*this, control));
      break;
    case ControlKind::Label:
      new FltkLabel(*this, control);
      break;
    case ControlKind::Button:
      buttons_.emplace(name, new FltkButton(*this, control));
      break;
  }
}

void FltkWindow::BuildMenu() {
  if (form_.menu_items.empty()) return;
  // All texts first: the menu keeps pointers to them.
  for (const MenuItemForm& item : form_.menu_items) {
    std::string label = GbkToUtf8(item.text);
    if (!item.shortcut.empty()) label += '\t' + GbkToUtf8(item.shortcut);
    menu_labels_.push_back(std::move(label));
  }
  menu_.resize(form_.menu_items.size() + 1, Fl_Menu_Item{});
  for (std::size_t index = 0; index < form_.menu_items.size(); ++index) {
    const MenuItemForm& item = form_.menu_items[index];
    Fl_Menu_Item& entry = menu_[index];
    entry.text = menu_labels_[index].c_str();
    entry.labeltype_ = static_cast<uchar>(ShortcutTextLabel());
    entry.labelfont_ = FL_HELVETICA;
    entry.labelsize_ = static_cast<Fl_Fontsize>(Scaled(12));
    entry.labelcolor_ = FL_FOREGROUND_COLOR;
    entry.flags = item.enabled ? 0 : FL_MENU_INACTIVE;
    menu_items_.emplace(std::string(item.name), std::make_unique<FltkMenuItem>(entry));
  }
}

// The close box, and Esc, which FLTK also sends here: Esc closes only a
// window whose form says so.
void FltkWindow::OnCloseRequest(Fl_Widget* widget, void*) {
  auto* window = static_cast<FltkWindow*>(widget);
  const bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
  if (escape && !window->form_.escape_closes) return;
  window->Close();
}

void FltkWindow::SetCaption(std::string_view caption) {
  caption_ = caption;
  copy_label(GbkToUtf8(caption).c_str());
}

EditBox& FltkWindow::Edit(std::string_view name) { return ControlNamed(edits_, name, "edit box"); }

ListBox& FltkWindow::List(std::string_view name) { return ControlNamed(lists_, name, "list box"); }

Button& FltkWindow::ButtonNamed(std::string_view name) { return ControlNamed(buttons_, name, "button"); }

MenuItem& FltkWindow::Menu(std::string_view name) { return ControlNamed(menu_items_, name, "menu item"); }

void FltkWindow::PopupMenuAtCursor(int dx, int dy) {
  int mouse_x = 0, mouse_y = 0;
  Fl::get_mouse(mouse_x, mouse_y);
  PopupMenuAtScreen(mouse_x + Scaled(dx), mouse_y + Scaled(dy));
}

// A top-level window's x() and y() are its client area's place on the screen.
void FltkWindow::PopupMenuAt(int x, int y) {
  PopupMenuAtScreen(this->x() + Scaled(x), this->y() + Scaled(y));
}

void FltkWindow::PopupMenuAtScreen(int x, int y) {
  if (menu_items_.empty()) return;
  // popup() places the menu relative to the window of the last event.
  const Fl_Menu_Item* chosen = menu_.front().popup(x - (Fl::event_x_root() - Fl::event_x()),
                                                   y - (Fl::event_y_root() - Fl::event_y()));
  if (chosen == nullptr) return;
  const auto index = static_cast<std::size_t>(chosen - menu_.data());
  Raise(form_.menu_items[index].name, EventKind::MenuSelected);
}

void FltkWindow::Close() {
  if (closing_) return;
  closing_ = true;
  if (!modal()) NoteTopLevelClosing();
  // As on Windows, the window leaves the screen before its Destroying
  // handler runs, and the handler still finds every control.
  hide();
  Raise({}, EventKind::Destroying);
  Fl::delete_widget(this);
}

void FltkWindow::Raise(std::string_view source, EventKind kind, int key, int shift, int x, int y) {
  Deliver(bindings_, closing_ ? WindowPhase::kClosing : WindowPhase::kOpen, source, kind,
          Event{*this, key, shift, x, y});
}

}  // namespace molvane::toolkit::fltk
