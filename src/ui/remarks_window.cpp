#include "ui/remarks_window.h"

#include "store/entry_fields.h"
#include "text/gbk_literal.h"
#include "text/text_primitives.h"
#include "toolkit/tab_order.h"
#include "toolkit/window.h"
#include "ui/handler_binding.h"
#include "ui/main_window_form.h"
#include "ui/main_window_names.h"
#include "ui/remarks_window_form.h"

namespace molvane {

namespace {

constexpr std::string_view kOkButton = u8"按钮_确定"_gbk;

}  // namespace

std::string DecodeRemarks(std::string_view stored) {
  return ReplaceText(stored, kStoredLineBreak, "\r\n");
}

std::string EncodeRemarks(std::string_view shown) {
  // Pasted text may bring lone CRs or LFs; each is a line break as well.
  // Neither byte can be the trail byte of a double-byte character.
  std::string text = ReplaceText(shown, "\r\n", "\n");
  text = ReplaceText(text, "\r", "\n");
  return ReplaceText(text, "\n", kStoredLineBreak);
}

void OnRemarksBoxFocus(App& app, const toolkit::Event& event) {
  app.toolkit.RunModal(kRemarksWindowForm, BindRemarksWindow(app), event.window);
}

void OnRemarksWindowCreated(App& app, const toolkit::Event& event) {
  const toolkit::EditBox& stored = app.main_window->Edit(kRemarksBox);
  toolkit::EditBox& shown = event.window.Edit(kRemarksBox);
  shown.SetBackground(stored.Background());
  shown.SetReadOnly(stored.ReadOnly());
  shown.SetText(DecodeRemarks(stored.Text()));
}

void OnRemarksOkClicked(App& app, const toolkit::Event& event) {
  const toolkit::EditBox& shown = event.window.Edit(kRemarksBox);
  if (!shown.ReadOnly()) {
    app.main_window->Edit(kRemarksBox).SetText(EncodeRemarks(shown.Text()));
  }
  event.window.Close();
}

// The main window gets the focus back when this one is gone, from the toolkit
// or, later, from a window manager, and a focus event does not say which
// gave it: the remarks box must not be the control that gets it. The next
// tab stop that can take the focus is never the remarks box, and the focus
// of every other control opens nothing.
void OnRemarksWindowClosing(App& app, const toolkit::Event& /*event*/) {
  static_cast<void>(toolkit::FocusNextTabStop(*app.main_window, kMainWindowForm, kRemarksBox));
}

toolkit::Bindings BindRemarksWindow(App& app) {
  using enum toolkit::EventKind;
  // clang-format off
  return {
      On(app, kWindowItself, Created, OnRemarksWindowCreated),
      On(app, kOkButton,     Clicked, OnRemarksOkClicked),
      On(app, kWindowItself, Destroying, OnRemarksWindowClosing),
  };
  // clang-format on
}

}  // namespace molvane
