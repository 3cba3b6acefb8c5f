#pragma once
// The prompt dialog from an in-memory dialog template, and the system's
// message box.

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace molvane::toolkit::win32 {

std::optional<std::string> RunInputDialog(const InputDialogForm& form, std::string_view caption,
                                          std::string_view prompt);

MessageAnswer RunMessageBox(std::string_view text, std::string_view caption,
                            MessageButtons buttons);

}  // namespace molvane::toolkit::win32
