#pragma once
// The program's frame: start-up, the event loop and the clean-up at the end
// of the process. The main window's own handlers live with its form.

#include <functional>
#include <string>
#include <string_view>

#include "app/session.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace molvane {

// Gives the main window's event table for an App.
using MainWindowBinder = std::function<toolkit::Bindings(App&)>;

// Creates the process-wide records, registers ReleaseSession as the exit
// routine, loads the main window from `main_form` with the events `bind`
// gives, and runs the event loop until no window is left. Returns 0. The
// toolkit has initialised itself before.
int StartProgram(toolkit::Toolkit& toolkit, Services services, const toolkit::WindowForm& main_form,
                 const MainWindowBinder& bind);

// The data file: "RegInfo.dat" in the register's folder (the program's own
// for a portable copy). The separator is the system's own ("/" here).
[[nodiscard]] std::string DataFilePathIn(std::string_view register_directory);

// What a lost display does while the register is plain and this run's to
// seal: seals it under the password held, asking nothing and touching no
// window; with no password held it stays plain.
void SealForLostDisplay(App& app);

// Releases the process-wide records; the password is wiped first. Runs once,
// as the process ends, when no handler runs any more.
void ReleaseSession(App& app);

}  // namespace molvane
