#include "toolkit/tab_order.h"

#include <algorithm>
#include <cstddef>

namespace molvane::toolkit {

namespace {

// Focuses `control` when it can take the focus; gives whether it could.
bool TryFocus(Window& window, const ControlForm& control) {
  switch (control.kind) {
    case ControlKind::ListBox: {
      ListBox& list = window.List(control.name);
      if (!list.Enabled()) return false;
      list.Focus();
      return true;
    }
    case ControlKind::EditBox:
    case ControlKind::MultiLineEditBox: {
      EditBox& box = window.Edit(control.name);
      if (!box.Enabled()) return false;
      box.Focus();
      return true;
    }
    case ControlKind::Button: {
      Button& button = window.ButtonNamed(control.name);
      if (!button.Enabled()) return false;
      button.Focus();
      return true;
    }
    case ControlKind::Label:
      return false;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> FocusNextTabStop(Window& window, const WindowForm& form,
                                                 std::string_view after) {
  const auto controls = form.controls;
  const auto from = std::ranges::find(controls, after, &ControlForm::name);
  if (from == controls.end()) return std::nullopt;
  const auto start = static_cast<std::size_t>(from - controls.begin());
  for (std::size_t step = 1; step < controls.size(); ++step) {
    const ControlForm& control = controls[(start + step) % controls.size()];
    if (TryFocus(window, control)) return control.name;
  }
  return std::nullopt;
}

}  // namespace molvane::toolkit
