#include "toolkit/win32/win32_toolkit.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "toolkit/dispatch.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/session_end.h"
#include "toolkit/win32/win32_dialogs.h"
#include "toolkit/win32/win32_window.h"

namespace molvane::toolkit::win32 {

namespace {

std::function<void()>& ExitRoutine() {
  static std::function<void()> routine;
  return routine;
}

void RunExitRoutine() {
  if (ExitRoutine()) ExitRoutine()();
}

BOOL CALLBACK RedrawNow(HWND window, LPARAM) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace

Win32Toolkit::Win32Toolkit() {
  DeclareDpiAwareness();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

Window* Win32Toolkit::Load(const WindowForm& form, Bindings bindings) {
  EventTable table = CheckBindings(form, std::move(bindings));
  auto* window = new Win32Window(form, std::move(table), nullptr);
  return window->ShowAfterCreated() ? window : nullptr;
}

void Win32Toolkit::RunModal(const WindowForm& form, Bindings bindings, Window& parent) {
  EventTable table = CheckBindings(form, std::move(bindings));
  auto* owner = dynamic_cast<Win32Window*>(&parent);
  auto* window =
      new Win32Window(form, std::move(table), owner != nullptr ? owner->Handle() : nullptr);
  if (!window->ShowAfterCreated()) return;
  // The window's object stays until the top-level loop buries it, so it
  // can be asked whether it is gone.
  MSG message{};
  while (!window->Gone()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Win32Window::Dispatch(message);
  }
  // The system activates the owner again on its own time (under Wine when
  // the window manager says so); its focused control has the focus back
  // before this returns.
  if (owner != nullptr) owner->Reactivate();
}

void Win32Toolkit::RunEventLoop() {
  MSG message{};
  while (Win32Window::LiveWindowCount() > 0 && GetMessageW(&message, nullptr, 0, 0) > 0) {
    Win32Window::Dispatch(message);
    Win32Window::BuryClosedWindows();
  }
  Win32Window::BuryClosedWindows();
}

std::optional<std::string> Win32Toolkit::RunInputDialog(const InputDialogForm& form,
                                                        std::string_view caption,
                                                        std::string_view prompt) {
  return win32::RunInputDialog(form, caption, prompt);
}

MessageAnswer Win32Toolkit::RunMessageBox(std::string_view text, std::string_view caption,
                                          MessageButtons buttons) {
  return win32::RunMessageBox(text, caption, buttons);
}

// The cursor set here stays while no message is handled: only the next
// WM_SETCURSOR, after the work, sets the cursor of the control under the
// mouse again. What was drawn reaches the screen once GDI's batch is
// flushed and, under Wine, once the thread waits for messages: a wait that
// returns at once does that and takes no message.
void Win32Toolkit::SetBusy(bool busy) {
  if (busy) {
    EnumThreadWindows(GetCurrentThreadId(), RedrawNow, 0);
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    cursor_before_busy_ =
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // the hourglass
  } else {
    SetCursor(cursor_before_busy_);
  }
}

void Win32Toolkit::SetExitRoutine(std::function<void()> routine) {
  // The holder is made before RunExitRoutine is registered, so that at exit
  // it is destroyed only after the routine has run.
  std::function<void()>& held = ExitRoutine();
  [[maybe_unused]] static const int registered = std::atexit(RunExitRoutine);
  held = std::move(routine);
}

void Win32Toolkit::SetDisplayLostRoutine(std::function<void()> routine) {
  SetSessionEndRoutine(std::move(routine));
}

void Win32Toolkit::EndProgram(int code) { std::exit(code); }

}  // namespace molvane::toolkit::win32
