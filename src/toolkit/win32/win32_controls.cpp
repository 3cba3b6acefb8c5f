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

int Win32ListBox::Count() const { return static_cast<int>(items_.size()); }

std::string Win32ListBox::ItemText(int index) const {
  if (index < 0 || index >= Count()) return {};
  return FromWide(items_[static_cast<std::size_t>(index)]);
}

int Win32ListBox::AddItem(std::string_view text) {
  items_.push_back(ToWide(text));
  ShowCount(items_.size() - 1);
  return Count() - 1;
}

void Win32ListBox::AddItems(std::span<const std::string> texts) {
  const std::size_t before = items_.size();
  items_.reserve(before + texts.size());
  for (const std::string& text : texts) items_.push_back(ToWide(text));
  ShowCount(before);
}

// The list keeps its selection and scroll place when it grows; where it
// cannot grow, the items added are dropped again.
void Win32ListBox::ShowCount(std::size_t before) {
  if (SendForInt(handle_, LB_SETCOUNT, items_.size()) < 0) items_.resize(before);
}

void Win32ListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  if (SendForInt(handle_, LB_DELETESTRING, static_cast<WPARAM>(index)) < 0) return;
  items_.erase(items_.begin() + index);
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

// Draws as the system's list box of strings does: the text one pixel in,
// on the highlight when selected, grey in a disabled list, and the dotted
// focus frame around the caret's row.
bool Win32ListBox::Draw(const DRAWITEMSTRUCT& item) const {
  if (item.hwndItem != handle_) return false;
  HDC dc = item.hDC;
  const RECT& row = item.rcItem;
  if (item.itemAction == ODA_FOCUS) {
    DrawFocusRect(dc, &row);
    return true;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const COLORREF old_background = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const COLORREF old_text =
      SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                   : selected ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_WINDOWTEXT));
  const std::wstring_view text = item.itemID < items_.size() ? items_[item.itemID] : L"";
  ExtTextOutW(dc, row.left + 1, row.top, ETO_OPAQUE | ETO_CLIPPED, &row, text.data(),
              static_cast<UINT>(text.size()), nullptr);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &row);
  SetTextColor(dc, old_text);
  SetBkColor(dc, old_background);
  return true;
}

int Win32ListBox::ItemStartingWith(wchar_t typed) const {
  const std::size_t count = items_.size();
  if (count == 0) return -1;
  const int caret = SendForInt(handle_, LB_GETCARETINDEX);
  const std::size_t start = caret < 0 ? 0 : static_cast<std::size_t>(caret) + 1;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (start + step) % count;
    const std::wstring& text = items_[index];
    if (!text.empty() && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.data(), 1,
                                        &typed, 1) == CSTR_EQUAL) {
      return static_cast<int>(index);
    }
  }
  return -1;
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
