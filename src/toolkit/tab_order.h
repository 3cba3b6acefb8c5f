#pragma once
// Where Tab moves the focus in a form's window. Every backend orders a
// window's tab stops as its form lists the controls, and goes round from
// the last to the first; labels take no focus, nor do disabled controls.

#include <optional>
#include <string_view>

#include "toolkit/form.h"
#include "toolkit/window.h"

namespace molvane::toolkit {

// Gives the focus to the control that Tab reaches from `after` in `window`,
// loaded from `form`: the first one after it that can take the focus.
// `after` itself is never chosen. Gives that control's name, or nothing
// (the focus is not moved) when no other control can take it.
std::optional<std::string_view> FocusNextTabStop(Window& window, const WindowForm& form,
                                                 std::string_view after);

}  // namespace molvane::toolkit
