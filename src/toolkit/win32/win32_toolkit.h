#pragma once
// The toolkit on Windows: native windows, dialogs and message boxes of
// user32, with the common controls of comctl32. Text crosses into the
// system as UTF-16 and comes back as GBK.

#include <windows.h>

#include "toolkit/toolkit.h"

namespace molvane::toolkit::win32 {

class Win32Toolkit final : public Toolkit {
 public:
  // Declares the DPI awareness and loads the common controls.
  Win32Toolkit();

  Window* Load(const WindowForm& form, Bindings bindings) override;
  void RunModal(const WindowForm& form, Bindings bindings, Window& parent) override;
  void RunEventLoop() override;
  std::optional<std::string> RunInputDialog(const InputDialogForm& form, std::string_view caption,
                                            std::string_view prompt) override;
  MessageAnswer RunMessageBox(std::string_view text, std::string_view caption,
                              MessageButtons buttons) override;
  void SetBusy(bool busy) override;
  void SetExitRoutine(std::function<void()> routine) override;
  // The session's end stands for the lost display: the routine runs there.
  void SetDisplayLostRoutine(std::function<void()> routine) override;
  [[noreturn]] void EndProgram(int code) override;

 private:
  HCURSOR cursor_before_busy_ = nullptr;
};

}  // namespace molvane::toolkit::win32
