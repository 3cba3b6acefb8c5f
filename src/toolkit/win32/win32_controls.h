#pragma once
// The controls of a form as the handlers see them, each over its native
// control (or menu item). They only read and set state: the window that
// holds them turns the controls' notifications into events.

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/window.h"

namespace molvane::toolkit::win32 {

// Sent to a form window with a control's handle (wParam) that the program
// gives the focus to: the window gives the focus back to that control, not
// to the one it had, when it becomes active again.
inline constexpr UINT kRememberFocus = WM_APP + 1;

class Win32EditBox final : public EditBox {
 public:
  Win32EditBox(HWND handle, Colour background, bool multi_line);
  ~Win32EditBox() override;
  Win32EditBox(const Win32EditBox&) = delete;
  Win32EditBox& operator=(const Win32EditBox&) = delete;

  [[nodiscard]] bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  [[nodiscard]] std::string Text() const override;
  void SetText(std::string_view text) override;
  [[nodiscard]] bool ReadOnly() const override;
  void SetReadOnly(bool read_only) override;
  [[nodiscard]] Colour Background() const override { return background_; }
  void SetBackground(Colour colour) override;
  void SelectAll() override;
  void Focus() override;

  // Paints the box's background for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC.
  [[nodiscard]] HBRUSH PaintBackground(HDC dc) const;

 private:
  HWND handle_;
  Colour background_;
  HBRUSH brush_ = nullptr;  // null for the button face, which the system owns
  bool multi_line_;
};

// The list box holds no texts itself (LBS_NODATA, fixed owner drawing):
// the items are kept here and each visible row is drawn from them, so a
// register of any length is listed by setting the count once, where a list
// box of strings pays for every item added.
class Win32ListBox final : public ListBox {
 public:
  explicit Win32ListBox(HWND handle) : handle_(handle) {}

  // The window style that the native control must be made with.
  static constexpr DWORD kStyle = LBS_NODATA | LBS_OWNERDRAWFIXED;

  [[nodiscard]] bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  [[nodiscard]] int Count() const override;
  [[nodiscard]] std::string ItemText(int index) const override;
  int AddItem(std::string_view text) override;
  void AddItems(std::span<const std::string> texts) override;
  void DeleteItem(int index) override;
  [[nodiscard]] int Selection() const override;
  void SetSelection(int index) override;
  void Focus() override;
  [[nodiscard]] int RowBottom(int index) const override;

  // Draws the row of WM_DRAWITEM when it is this list's; false when not.
  bool Draw(const DRAWITEMSTRUCT& item) const;
  // The item that typing `typed` selects, as a list box of strings finds
  // it: the next one after the caret whose text starts with the character
  // (any letter case), going round; -1 for none.
  [[nodiscard]] int ItemStartingWith(wchar_t typed) const;

 private:
  // Tells the list its count after items were added to those `before` it.
  void ShowCount(std::size_t before);

  HWND handle_;
  std::vector<std::wstring> items_;
};

class Win32Button final : public Button {
 public:
  explicit Win32Button(HWND handle) : handle_(handle) {}

  [[nodiscard]] bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  [[nodiscard]] std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  void Focus() override;

 private:
  HWND handle_;
};

class Win32MenuItem final : public MenuItem {
 public:
  Win32MenuItem(HMENU menu, UINT id) : menu_(menu), id_(id) {}

  [[nodiscard]] bool Enabled() const override;
  void SetEnabled(bool enabled) override;

 private:
  HMENU menu_;
  UINT id_;
};

}  // namespace molvane::toolkit::win32
