#pragma once
// The main window's own events: its creation, which opens the register and
// lists it, and its destruction, which seals the register again. Both keep
// App::main_window set exactly while the window exists, and arm the seal
// that a lost display makes only while the register is plain and this run
// is the one to seal it.

#include "app/session.h"
#include "toolkit/event.h"
#include "toolkit/window.h"

namespace molvane {

// Fixes the data file's path, has the file unlocked (which may end the
// program), then fills the title list from the register and sets the
// caption counter. An absent or empty data file leaves the list empty and
// the caption as it is, without asking.
void OnMainWindowCreated(App& app, const toolkit::Event& event);

// Seals the register (LockVault); from its start a lost display no longer
// seals anything, since the lock does.
void OnMainWindowDestroying(App& app, const toolkit::Event& event);

// Sets the caption to "Molvane " followed by the number of titles in the
// list and "个项目".
void UpdateTitleCounter(toolkit::Window& main_window);

}  // namespace molvane
