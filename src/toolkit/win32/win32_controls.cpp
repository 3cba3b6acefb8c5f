#include "toolkit/win32/win32_controls.h"

#include "toolkit/win32/dpi.h"
#include "toolkit/win32/win32_text.h"

namespace molvane::toolkit::win32 {

namespace {

LRESULT Send(HWND handle, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SendMessageW(handle, message, wparam, lparam);
}

int SendForInt(HWND handle, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  return static_cast<int>(Send(handle, message, wparam, lparam));
}

void FocusControl(HWND handle) {
  // Giving the focus to a control of an inactive window activates the
  // window first, which would give it back to the control it had.
  Send(GetParent(handle), kRememberFocus, reinterpret_cast<WPARAM>(handle));
  SetFocus(handle);
}

}  // namespace

// --- edit box ----------------------------------------------------------------

Win32EditBox::Win32EditBox(HWND handle, Colour background, bool multi_line)
    : handle_(handle), background_(kDefaultBackground), multi_line_(multi_line) {
  SetBackground(background);
}

Win32EditBox::~Win32EditBox() {
  if (brush_ != nullptr) DeleteObject(brush_);
}

bool Win32EditBox::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void Win32EditBox::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

std::string Win32EditBox::Text() const { return WindowTextOf(handle_); }

void Win32EditBox::SetText(std::string_view text) {
  SetWindowTextTo(handle_, multi_line_ ? text : FirstLine(text));
}

bool Win32EditBox::ReadOnly() const {
  return (GetWindowLongPtrW(handle_, GWL_STYLE) & ES_READONLY) != 0;
}

void Win32EditBox::SetReadOnly(bool read_only) {
  Send(handle_, EM_SETREADONLY, read_only ? TRUE : FALSE);
}

void Win32EditBox::SetBackground(Colour colour) {
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = colour == kDefaultBackground ? nullptr : CreateSolidBrush(colour);
  background_ = colour;
  InvalidateRect(handle_, nullptr, TRUE);
}

HBRUSH Win32EditBox::PaintBackground(HDC dc) const {
  if (brush_ == nullptr) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  SetBkColor(dc, background_);
  return brush_;
}

void Win32EditBox::SelectAll() { Send(handle_, EM_SETSEL, 0, -1); }

void Win32EditBox::Focus() { FocusControl(handle_); }

// --- list box ----------------------------------------------------------------

bool Win32ListBox::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void Win32ListBox::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

int Win32ListBox::Count() const { return SendForInt(handle_, LB_GETCOUNT); }

std::string Win32ListBox::ItemText(int index) const {
  const int length = SendForInt(handle_, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (index < 0 || length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = SendForInt(handle_, LB_GETTEXT, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return FromWide(text);
}

int Win32ListBox::AddItem(std::string_view text) {
  const std::wstring wide = ToWide(text);
  return SendForInt(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void Win32ListBox::DeleteItem(int index) {
  Send(handle_, LB_DELETESTRING, static_cast<WPARAM>(index));
}

int Win32ListBox::Selection() const { return SendForInt(handle_, LB_GETCURSEL); }

void Win32ListBox::SetSelection(int index) {
  // LB_SETCURSEL sends no LBN_SELCHANGE: the program's selection raises nothing.
  Send(handle_, LB_SETCURSEL, static_cast<WPARAM>(index));
}

void Win32ListBox::Focus() { FocusControl(handle_); }

// Every row is as high as the first; the top row's index says how far the
// list is scrolled.
int Win32ListBox::RowBottom(int index) const {
  const int top = SendForInt(handle_, LB_GETTOPINDEX);
  const int height = SendForInt(handle_, LB_GETITEMHEIGHT);
  POINT bottom{0, (index - top + 1) * height};
  MapWindowPoints(handle_, GetParent(handle_), &bottom, 1);
  return Unscaled(bottom.y, DpiOf(handle_));
}

// --- button ------------------------------------------------------------------

bool Win32Button::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void Win32Button::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

std::string Win32Button::Caption() const { return WindowTextOf(handle_); }

void Win32Button::SetCaption(std::string_view caption) { SetWindowTextTo(handle_, caption); }

void Win32Button::Focus() { FocusControl(handle_); }

// --- menu item ---------------------------------------------------------------

bool Win32MenuItem::Enabled() const {
  return (GetMenuState(menu_, id_, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

void Win32MenuItem::SetEnabled(bool enabled) {
  EnableMenuItem(menu_, id_, static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)));
}

}  // namespace molvane::toolkit::win32
