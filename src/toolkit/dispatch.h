#pragma once
// How every backend hands a window's events to the program: one rule for
// headless, FLTK and Win32 alike. A window's bindings are checked once, when
// the window is loaded, and each event then reaches at most one handler.
//
// The rule: one binding per source and event. A window's own events
// (source empty) are Created and Destroying; a menu item raises
// MenuSelected; a list box ItemSelected, RightButtonUp and KeyDown; a button
// Clicked; a label DoubleClicked; an edit box (one- or multi-line)
// DoubleClicked and GotFocus. A binding outside these, to a name the form
// does not hold, without a handler, or a second binding of the same source
// and event, is a programming error that the load refuses.

#include <memory>
#include <string_view>

#include "toolkit/event.h"
#include "toolkit/form.h"

namespace molvane::toolkit {

// A window's checked bindings. Shared, so that a delivery keeps them alive
// while its handler runs even when the handler closes the window and the
// backend deletes the window meanwhile.
using EventTable = std::shared_ptr<const Bindings>;

// Checks `bindings` against `form` and gives them as the window's table.
// Every backend calls it in Load and RunModal before it creates anything of
// the window (no native window, no event): a faulty table writes one line
// naming the window, the source and the event (UTF-8) to standard error and
// aborts the process.
[[nodiscard]] EventTable CheckBindings(const WindowForm& form, Bindings bindings);

// Where the window stands: a window is closing from the moment its
// Destroying is about to be raised.
enum class WindowPhase { kOpen, kClosing };

// The one way a backend delivers an event that `source` (empty for the
// window itself) raised in `event.window`: runs the handler bound to
// `source` and `kind`, if there is one. While the window is closing only
// Destroying is delivered: what the Destroying handler does to the
// window's controls (a focus moved, say) raises nothing. A backend decides
// itself when the program no longer takes events at all (after
// EndProgram) and then does not call this.
void Deliver(EventTable table, WindowPhase phase, std::string_view source, EventKind kind,
             const Event& event);

}  // namespace molvane::toolkit
