#include "toolkit/win32/win32_dialogs.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "text/gbk_literal.h"
#include "toolkit/win32/win32_text.h"

namespace molvane::toolkit::win32 {

namespace {

// The ids of the dialog's controls. The dialog manager sends IDOK for
// Enter and IDCANCEL for Esc and the close box.
constexpr WORD kEntryId = 1001;
constexpr WORD kMaskedEntryId = 1002;
constexpr WORD kPromptId = 1128;
constexpr WORD kFrameId = 0xFFFF;  // the frame is never addressed
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// A dialog template as the dialog manager reads it: a DLGTEMPLATE header
// and its strings, then one DLGITEMTEMPLATE per control, each on a
// four-byte boundary. Every field is a WORD or a pair of WORDs.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, const DialogRect& size, std::wstring_view caption, WORD point_size,
                 std::wstring_view font) {
    AddLong(style);
    AddLong(0);  // extended style
    count_at_ = words_.size();
    words_.push_back(0);  // the number of controls, counted as they are added
    AddRect(size);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the system's dialog class
    AddText(caption);
    words_.push_back(point_size);
    AddText(font);
  }

  void AddControl(WORD window_class, DWORD style, const DialogRect& place, WORD id,
                  std::wstring_view text = {}) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    AddLong(style | WS_CHILD);
    AddLong(0);  // extended style
    AddRect(place);
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(window_class);
    AddText(text);
    words_.push_back(0);  // no creation data
    ++words_[count_at_];
  }

  [[nodiscard]] const DLGTEMPLATE* Data() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  void AddLong(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void AddRect(const DialogRect& rect) {
    for (const int value : {rect.x, rect.y, rect.width, rect.height}) {
      words_.push_back(static_cast<WORD>(value));
    }
  }
  void AddText(std::wstring_view text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }

  std::vector<WORD> words_;
  std::size_t count_at_ = 0;
};

// Disables the program's enabled windows for its lifetime, as a task-modal
// message box does: a dialog without an owner blocks no window by itself.
class ThreadWindowsDisabled {
 public:
  ThreadWindowsDisabled() {
    EnumThreadWindows(GetCurrentThreadId(), &ThreadWindowsDisabled::Disable,
                      reinterpret_cast<LPARAM>(&disabled_));
  }
  ~ThreadWindowsDisabled() { Restore(); }
  // Enables them again; the dialog does so before it goes, so that the
  // program's window, not another program's, becomes active.
  void Restore() {
    for (HWND window : disabled_) EnableWindow(window, TRUE);
    disabled_.clear();
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Disable(HWND window, LPARAM list) {
    if (IsWindowVisible(window) != FALSE && IsWindowEnabled(window) != FALSE) {
      EnableWindow(window, FALSE);
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
  }

  std::vector<HWND> disabled_;
};

// The dialog's state while it runs.
struct InputDialogState {
  std::wstring caption;
  std::wstring prompt;
  std::wstring entered;
  ThreadWindowsDisabled blocked;
};

void EndInputDialog(HWND dialog, InputDialogState& state, INT_PTR answer) {
  state.blocked.Restore();
  EndDialog(dialog, answer);
}

INT_PTR CALLBACK InputDialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const auto* state = reinterpret_cast<const InputDialogState*>(lparam);
      SetWindowTextW(dialog, state->caption.c_str());
      SetDlgItemTextW(dialog, kPromptId, state->prompt.c_str());
      SendDlgItemMessageW(dialog, kEntryId, EM_SETLIMITTEXT, 0, 0);
      return TRUE;  // the focus goes to the first tab stop: the entry field
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
      auto* state = reinterpret_cast<InputDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
      if (id == IDOK) {
        HWND entry = GetDlgItem(dialog, kEntryId);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(entry, text.data(), static_cast<int>(text.size()))));
        state->entered = std::move(text);
        EndInputDialog(dialog, *state, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndInputDialog(dialog, *state, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

DialogTemplate InputDialogTemplate(const InputDialogForm& form) {
  DialogTemplate dialog(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        form.dialog, {}, 9, ToWide(u8"宋体"_gbk));
  if (form.has_prompt) {
    dialog.AddControl(kStaticClass, WS_VISIBLE | SS_SUNKEN, form.prompt_frame, kFrameId);
    dialog.AddControl(kStaticClass, WS_VISIBLE | SS_LEFT, form.prompt, kPromptId);
  }
  dialog.AddControl(kEditClass, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, form.entry,
                    kEntryId);
  // The masked twin of the entry field: never shown, since no prompt asks
  // for masked entry.
  dialog.AddControl(kEditClass, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, form.entry,
                    kMaskedEntryId);
  dialog.AddControl(kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, form.ok_button, IDOK,
                    ToWide(form.ok_text));
  dialog.AddControl(kButtonClass, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, form.cancel_button,
                    IDCANCEL, ToWide(form.cancel_text));
  return dialog;
}

}  // namespace

std::optional<std::string> RunInputDialog(const InputDialogForm& form, std::string_view caption,
                                          std::string_view prompt) {
  const DialogTemplate dialog = InputDialogTemplate(form);
  InputDialogState state{ToWide(caption.empty() ? form.caption : caption), ToWide(prompt), {}, {}};
  const INT_PTR answer =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Data(), nullptr,
                              InputDialogProcedure, reinterpret_cast<LPARAM>(&state));
  if (answer != IDOK) return std::nullopt;
  return FromWide(state.entered);
}

MessageAnswer RunMessageBox(std::string_view text, std::string_view caption,
                            MessageButtons buttons) {
  // Task-modal: with no owner, every window of the program is disabled
  // while the box is open.
  const UINT type = (buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK) | MB_TASKMODAL;
  const int answer = MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(), type);
  return answer == IDCANCEL ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace molvane::toolkit::win32
