#pragma once
// The end of the desktop session (log off, restart, shut down): the
// equivalent of a lost display. The ending is final once WM_ENDSESSION
// says so; WM_QUERYENDSESSION only asks, and another program may still
// cancel the ending then.

#include <windows.h>

#include <functional>

namespace molvane::toolkit::win32 {

// The routine that runs when the session ends; it must touch no window.
void SetSessionEndRoutine(std::function<void()> routine);

// Runs the routine once, holding the ending back with a reason meanwhile,
// then ends the process with code 1 (the exit routine runs).
[[noreturn]] void EndWithSession(HWND window);

}  // namespace molvane::toolkit::win32
