#include "toolkit/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "toolkit/named_control.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/session_end.h"
#include "toolkit/win32/win32_text.h"

namespace molvane::toolkit::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"MolvaneForm";
// Ids 1 and 2 are what the dialog manager sends for Enter and Esc; the
// controls' ids start above them, the menu items' above the controls'.
constexpr int kFirstControlId = 100;
constexpr UINT kFirstMenuId = 1000;
constexpr UINT_PTR kSubclassId = 1;
constexpr int kIconResource = 1;

std::vector<std::unique_ptr<Win32Window>>& ClosedWindows() {
  static std::vector<std::unique_ptr<Win32Window>> windows;
  return windows;
}

int& LiveWindows() {
  static int count = 0;
  return count;
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

ATOM RegisterFormClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = Instance();
    window_class.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(kIconResource));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassExW(&window_class);
  }();
  return atom;
}

bool IsFormWindow(HWND handle) {
  wchar_t name[32] = {};
  return GetClassNameW(handle, name, 32) > 0 && std::wstring_view(name) == kWindowClass;
}

DWORD FrameStyle(Frame frame) {
  switch (frame) {
    case Frame::FixedSingle:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    case Frame::ToolWindow:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

DWORD FrameExtendedStyle(Frame frame) {
  return frame == Frame::ToolWindow ? WS_EX_TOOLWINDOW : 0;
}

int ShiftState() {
  int shift = 0;
  if (GetKeyState(VK_CONTROL) < 0) shift += kCtrl;
  if (GetKeyState(VK_SHIFT) < 0) shift += kShift;
  if (GetKeyState(VK_MENU) < 0) shift += kAlt;
  return shift;
}

struct NativeControl {
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
};

NativeControl NativeOf(ControlKind kind, bool notifies) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case ControlKind::ListBox:
      return {L"LISTBOX",
              kChild | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                  Win32ListBox::kStyle,
              WS_EX_CLIENTEDGE};
    case ControlKind::EditBox:
      return {L"EDIT", kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::MultiLineEditBox:
      // No horizontal scrolling: the lines wrap at the box's width.
      return {L"EDIT",
              kChild | WS_TABSTOP | WS_VSCROLL | ES_LEFT | ES_MULTILINE | ES_WANTRETURN |
                  ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE};
    case ControlKind::Label:
      // One line, centred vertically, as the form draws its labels.
      return {L"STATIC", kChild | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | (notifies ? SS_NOTIFY : 0u), 0};
    case ControlKind::Button:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
  }
  return {L"STATIC", kChild, 0};
}

// The height of the font's characters (TEXTMETRIC's tmHeight).
int FontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old_font = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old_font);
  ReleaseDC(nullptr, dc);
  return static_cast<int>(metrics.tmHeight);
}

}  // namespace

Win32Window::Win32Window(const WindowForm& form, EventTable bindings, HWND owner)
    : form_(form), bindings_(std::move(bindings)), owner_(owner) {
  RegisterFormClass(WindowProcedure);
  CreateWindowExW(FrameExtendedStyle(form.frame), kWindowClass, L"", FrameStyle(form.frame),
                  CW_USEDEFAULT, CW_USEDEFAULT, form.width, form.height, owner, nullptr,
                  Instance(), this);
  if (handle_ == nullptr) {
    std::fprintf(stderr, "molvane: the window cannot be created (error %lu)\n", GetLastError());
    std::abort();
  }
  ++LiveWindows();
  SetCaption(form.caption);
  for (const ControlForm& control : form.controls) CreateControl(control);
  BuildMenu();
  PlaceCentred();
  LayOut();
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
}

Win32Window::~Win32Window() {
  if (font_ != nullptr) DeleteObject(font_);
  if (menu_ != nullptr) DestroyMenu(menu_);
}

void Win32Window::CreateControl(const ControlForm& control) {
  const int id = kFirstControlId + static_cast<int>(placed_.size());
  const NativeControl native = NativeOf(control.kind, IsBound(control.name, EventKind::DoubleClicked));
  HWND handle = CreateWindowExW(native.extended_style, native.window_class,
                                ToWide(control.text).c_str(), native.style, 0, 0, 0, 0, handle_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                nullptr);
  placed_.push_back({&control, handle});
  if (!control.enabled) EnableWindow(handle, FALSE);
  const std::string name(control.name);
  switch (control.kind) {
    case ControlKind::ListBox:
      lists_.emplace(name, std::make_unique<Win32ListBox>(handle));
      break;
    case ControlKind::EditBox:
    case ControlKind::MultiLineEditBox:
      // The default limit would stop a paste at 30,000 characters.
      SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
      edits_.emplace(name, std::make_unique<Win32EditBox>(
                               handle, control.background,
                               control.kind == ControlKind::MultiLineEditBox));
      break;
    case ControlKind::Button:
      buttons_.emplace(name, std::make_unique<Win32Button>(handle));
      break;
    case ControlKind::Label:
      break;
  }
  // The list reports its keys and right button, an edit box its
  // double-click: the native controls send no notification for them.
  const bool subclassed = control.kind == ControlKind::ListBox ||
                          (control.kind != ControlKind::Label &&
                           IsBound(control.name, EventKind::DoubleClicked));
  if (subclassed) {
    SetWindowSubclass(handle, ControlProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
}

void Win32Window::BuildMenu() {
  if (form_.menu_items.empty()) return;
  menu_ = CreatePopupMenu();
  UINT id = kFirstMenuId;
  for (const MenuItemForm& item : form_.menu_items) {
    std::wstring text = ToWide(item.text);
    if (!item.shortcut.empty()) text += L'\t' + ToWide(item.shortcut);
    AppendMenuW(menu_, static_cast<UINT>(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED)), id, text.c_str());
    menu_items_.emplace(std::string(item.name), std::make_unique<Win32MenuItem>(menu_, id));
    ++id;
  }
}

void Win32Window::PlaceCentred() {
  dpi_ = DpiOf(handle_);
  const int width = Scaled(form_.width, dpi_);
  const int height = Scaled(form_.height, dpi_);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the controls and sets the fonts for the window's DPI.
void Win32Window::LayOut() {
  HFONT old_font = font_;
  font_ = MakeGuiFont(dpi_);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  for (const Placed& control : placed_) {
    const ControlForm& form = *control.form;
    SetWindowPos(control.handle, nullptr, Scaled(form.x, dpi_), Scaled(form.y, dpi_),
                 Scaled(form.width, dpi_), Scaled(form.height, dpi_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    if (form.kind == ControlKind::ListBox) {
      // One pixel more than the font's height, which a list box of strings
      // takes as its item height.
      SendMessageW(control.handle, LB_SETITEMHEIGHT, 0, MAKELPARAM(FontHeight(font_) + 1, 0));
    }
  }
  if (old_font != nullptr) DeleteObject(old_font);
}

bool Win32Window::ShowAfterCreated() {
  Raise({}, EventKind::Created);
  if (closing_) return false;
  ShowWindow(handle_, SW_SHOW);
  SetForegroundWindow(handle_);
  return true;
}

void Win32Window::Reactivate() {
  if (handle_ == nullptr) return;
  SetForegroundWindow(handle_);
  SetActiveWindow(handle_);
  OnActivate(true);
}

bool Win32Window::HoldsFocus() const {
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(handle_, focus);
}

void Win32Window::SetCaption(std::string_view caption) {
  caption_ = caption;
  SetWindowTextTo(handle_, caption);
}

EditBox& Win32Window::Edit(std::string_view name) { return ControlNamed(edits_, name, "edit box"); }

ListBox& Win32Window::List(std::string_view name) { return ControlNamed(lists_, name, "list box"); }

Button& Win32Window::ButtonNamed(std::string_view name) { return ControlNamed(buttons_, name, "button"); }

MenuItem& Win32Window::Menu(std::string_view name) { return ControlNamed(menu_items_, name, "menu item"); }

void Win32Window::PopupMenuAtCursor(int dx, int dy) {
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackMenuAt({cursor.x + Scaled(dx, dpi_), cursor.y + Scaled(dy, dpi_)});
}

void Win32Window::PopupMenuAt(int x, int y) {
  POINT place{Scaled(x, dpi_), Scaled(y, dpi_)};
  ClientToScreen(handle_, &place);
  TrackMenuAt(place);
}

void Win32Window::TrackMenuAt(POINT screen) {
  if (menu_ == nullptr || closing_) return;
  // The menu closes when the user clicks elsewhere only while its owner is
  // the foreground window.
  SetForegroundWindow(handle_);
  const auto chosen = static_cast<UINT>(TrackPopupMenu(
      menu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      screen.x, screen.y, 0, handle_, nullptr));
  PostMessageW(handle_, WM_NULL, 0, 0);
  if (chosen < kFirstMenuId || chosen - kFirstMenuId >= form_.menu_items.size()) return;
  Raise(form_.menu_items[chosen - kFirstMenuId].name, EventKind::MenuSelected);
}

void Win32Window::Close() {
  if (closing_ || handle_ == nullptr) return;
  closing_ = true;
  if (owner_ == nullptr) {
    // The window leaves the screen before its Destroying handler runs.
    ShowWindow(handle_, SW_HIDE);
    Raise({}, EventKind::Destroying);
  } else {
    // A modal window stays until its handler has run: hidden, it would
    // hand the activation to its owner at once, and the owner's focused
    // control would get the focus back before the handler could move it.
    Raise({}, EventKind::Destroying);
    // Enabled before this window goes, the owner (and not some other
    // program) becomes the active window.
    EnableWindow(owner_, TRUE);
  }
  if (handle_ != nullptr) DestroyWindow(handle_);
}

bool Win32Window::IsBound(std::string_view source, EventKind kind) const {
  return std::ranges::any_of(*bindings_, [&](const Binding& binding) {
    return binding.kind == kind && binding.source == source;
  });
}

void Win32Window::Raise(std::string_view source, EventKind kind, int key, int shift, int x, int y) {
  Deliver(bindings_, closing_ ? WindowPhase::kClosing : WindowPhase::kOpen, source, kind,
          Event{*this, key, shift, x, y});
}

// --- messages ----------------------------------------------------------------

LRESULT CALLBACK Win32Window::WindowProcedure(HWND handle, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->handle_ = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  return window->OnMessage(message, wparam, lparam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wparam, lparam);
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      for (const auto& list : lists_) {
        if (list.second->Draw(item)) return TRUE;
      }
      return DefWindowProcW(handle_, message, wparam, lparam);
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(
          OnControlColour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      // A close from outside while a modal window disables this one waits
      // until it is enabled again.
      if (IsWindowEnabled(handle_) == FALSE) {
        close_pending_ = true;
      } else {
        Close();
      }
      return 0;
    case WM_ENABLE:
      if (wparam != FALSE && close_pending_) PostMessageW(handle_, WM_CLOSE, 0, 0);
      return 0;
    case kRememberFocus:
      saved_focus_ = reinterpret_cast<HWND>(wparam);
      return 0;
    case WM_ENDSESSION:
      if (wparam != FALSE) EndWithSession(handle_);
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wparam);
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      LayOut();
      return 0;
    }
    case WM_DESTROY:
      // Destroyed by the system (its owner went) rather than by Close.
      if (!closing_) {
        closing_ = true;
        if (owner_ != nullptr) EnableWindow(owner_, TRUE);
        Raise({}, EventKind::Destroying);
      }
      return 0;
    case WM_NCDESTROY: {
      const HWND handle = handle_;
      handle_ = nullptr;
      --LiveWindows();
      ClosedWindows().emplace_back(this);
      return DefWindowProcW(handle, message, wparam, lparam);
    }
    default:
      return DefWindowProcW(handle_, message, wparam, lparam);
  }
}

void Win32Window::OnCommand(WPARAM wparam, LPARAM lparam) {
  const int index = LOWORD(wparam) - kFirstControlId;
  if (lparam == 0 || index < 0 || index >= static_cast<int>(placed_.size())) return;
  const ControlForm& control = *placed_[static_cast<std::size_t>(index)].form;
  const UINT code = HIWORD(wparam);
  switch (control.kind) {
    case ControlKind::ListBox:
      // Sent for the user's selections only, never for LB_SETCURSEL.
      if (code == LBN_SELCHANGE) Raise(control.name, EventKind::ItemSelected);
      return;
    case ControlKind::Button:
      if (code == BN_CLICKED) Raise(control.name, EventKind::Clicked);
      return;
    case ControlKind::EditBox:
    case ControlKind::MultiLineEditBox:
      if (code == EN_SETFOCUS) Raise(control.name, EventKind::GotFocus);
      return;
    case ControlKind::Label:
      if (code == STN_DBLCLK) Raise(control.name, EventKind::DoubleClicked);
      return;
  }
}

void Win32Window::OnActivate(bool active) {
  if (!active) {
    if (HoldsFocus()) saved_focus_ = GetFocus();
    return;
  }
  // A control that a handler gave the focus to meanwhile keeps it.
  if (HoldsFocus()) return;
  if (saved_focus_ != nullptr && IsWindow(saved_focus_) && IsWindowEnabled(saved_focus_)) {
    SetFocus(saved_focus_);
    return;
  }
  HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
  SetFocus(first != nullptr ? first : handle_);
}

HBRUSH Win32Window::OnControlColour(HDC dc, HWND control) {
  const auto at = std::ranges::find_if(placed_, [&](const Placed& p) { return p.handle == control; });
  if (at != placed_.end()) {
    const auto edit = edits_.find(at->form->name);
    if (edit != edits_.end()) return edit->second->PaintBackground(dc);
  }
  // The labels, and the edit boxes while they are being made.
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT CALLBACK Win32Window::ControlProcedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam, UINT_PTR, DWORD_PTR window) {
  auto* self = reinterpret_cast<Win32Window*>(window);
  const auto at = std::ranges::find_if(self->placed_,
                                       [&](const Placed& p) { return p.handle == handle; });
  if (message == WM_NCDESTROY || at == self->placed_.end()) {
    RemoveWindowSubclass(handle, ControlProcedure, kSubclassId);
    return DefSubclassProc(handle, message, wparam, lparam);
  }
  return self->OnControlMessage(*at, message, wparam, lparam);
}

LRESULT Win32Window::OnControlMessage(const Placed& control, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  const HWND handle = control.handle;
  const std::string_view name = control.form->name;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (control.form->kind != ControlKind::ListBox) break;
      const int shift = ShiftState();
      Raise(name, EventKind::KeyDown, static_cast<int>(wparam), shift);
      if (IsWindow(handle) == FALSE) return 0;
      // Shift+F10 asks for the list's menu, which its handler opened; the
      // system would also take F10 as the key to the window's menu.
      if (wparam == VK_F10 && shift == kShift) return 0;
      break;
    }
    case WM_CHAR: {
      // A typed character selects the next title that starts with it, as
      // in a list box of strings, and that is the user's selection.
      if (control.form->kind != ControlKind::ListBox) break;
      const auto list = lists_.find(name);
      const int found = list == lists_.end()
                            ? -1
                            : list->second->ItemStartingWith(static_cast<wchar_t>(wparam));
      if (found < 0) break;
      SendMessageW(handle, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      Raise(name, EventKind::ItemSelected);
      return 0;
    }
    case WM_RBUTTONUP:
      if (control.form->kind != ControlKind::ListBox) break;
      Raise(name, EventKind::RightButtonUp, 0, ShiftState(),
            Unscaled(static_cast<short>(LOWORD(lparam)), dpi_),
            Unscaled(static_cast<short>(HIWORD(lparam)), dpi_));
      if (IsWindow(handle) == FALSE) return 0;
      break;
    case WM_LBUTTONDBLCLK: {
      if (control.form->kind == ControlKind::ListBox) break;
      const LRESULT result = DefSubclassProc(handle, message, wparam, lparam);
      Raise(name, EventKind::DoubleClicked);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(handle, message, wparam, lparam);
}

// --- the loop's helpers ------------------------------------------------------

void Win32Window::BuryClosedWindows() { ClosedWindows().clear(); }

int Win32Window::LiveWindowCount() { return LiveWindows(); }

void Win32Window::Dispatch(MSG& message) {
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root != nullptr && IsFormWindow(root)) {
    // Esc closes a window whose form says so, whichever control has the
    // focus (a multi-line box would take the key for itself).
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(root, GWLP_USERDATA));
      if (window != nullptr && window->form_.escape_closes) {
        window->Close();
        return;
      }
    }
    if (IsDialogMessageW(root, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace molvane::toolkit::win32
