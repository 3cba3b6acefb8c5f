#pragma once
// A window built from its form: a native top-level window holding the
// form's controls and its hidden popup menu, and the Window the handlers
// see. The window procedure turns the controls' notifications into the
// toolkit's events.
//
// A window object outlives its native window: once the window is
// destroyed it waits, closed, until the top-level event loop buries it,
// so that a handler still running on it finds it whole.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/dispatch.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/window.h"
#include "toolkit/win32/win32_controls.h"

namespace molvane::toolkit::win32 {

class Win32Window final : public Window {
 public:
  // Creates the window hidden and centred, with its controls in their
  // initial states; no event is raised yet. A window with an owner is
  // modal over it: the owner is disabled until this window closes.
  Win32Window(const WindowForm& form, EventTable bindings, HWND owner);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  [[nodiscard]] std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override;
  EditBox& Edit(std::string_view name) override;
  ListBox& List(std::string_view name) override;
  Button& ButtonNamed(std::string_view name) override;
  MenuItem& Menu(std::string_view name) override;
  void PopupMenuAtCursor(int dx, int dy) override;
  void PopupMenuAt(int x, int y) override;
  // Destroys the native window: Destroying is raised while every control
  // still exists (a top-level window has left the screen by then, a modal
  // one leaves it after the handler), then it is gone.
  void Close() override;

  // Raises Created, then shows the window with the focus on its first tab
  // stop, unless the handler closed it. Gives whether it is shown.
  bool ShowAfterCreated();

  // Makes the window active again with the focus back on the control that
  // had it, raising GotFocus there, as a modal window over it closes; a
  // control of this window that a handler gave the focus to meanwhile
  // keeps it.
  void Reactivate();

  // Whether the native window has been destroyed.
  [[nodiscard]] bool Gone() const { return handle_ == nullptr; }
  [[nodiscard]] HWND Handle() const { return handle_; }

  // The windows whose native window is gone are deleted. Only the
  // top-level event loop calls this, when no handler is running.
  static void BuryClosedWindows();
  // How many windows of the program still have their native window.
  [[nodiscard]] static int LiveWindowCount();
  // Delivers `message`, with Tab, Shift+Tab and the arrow keys moving the
  // focus among the tab stops of the form window it is for, and Esc
  // closing a window whose form says so.
  static void Dispatch(MSG& message);

 private:
  struct Placed {
    const ControlForm* form;
    HWND handle;
  };

  static LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR id, DWORD_PTR window);
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnControlMessage(const Placed& control, UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  void OnActivate(bool active);
  [[nodiscard]] bool HoldsFocus() const;
  HBRUSH OnControlColour(HDC dc, HWND control);

  void CreateControl(const ControlForm& control);
  void BuildMenu();
  // Opens the popup menu at `screen` and raises the chosen item's event.
  void TrackMenuAt(POINT screen);
  void PlaceCentred();
  void LayOut();
  [[nodiscard]] bool IsBound(std::string_view source, EventKind kind) const;
  void Raise(std::string_view source, EventKind kind, int key = 0, int shift = 0, int x = 0,
             int y = 0);

  const WindowForm& form_;
  EventTable bindings_;
  HWND handle_ = nullptr;
  HWND owner_;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HMENU menu_ = nullptr;
  std::string caption_;
  std::vector<Placed> placed_;  // in the form's order; a control's id is kFirstControlId + index
  std::map<std::string, std::unique_ptr<Win32EditBox>, std::less<>> edits_;
  std::map<std::string, std::unique_ptr<Win32ListBox>, std::less<>> lists_;
  std::map<std::string, std::unique_ptr<Win32Button>, std::less<>> buttons_;
  std::map<std::string, std::unique_ptr<Win32MenuItem>, std::less<>> menu_items_;
  HWND saved_focus_ = nullptr;  // the focused control while the window is inactive
  bool closing_ = false;
  bool close_pending_ = false;  // a close came while a modal window disabled this one
};

}  // namespace molvane::toolkit::win32
