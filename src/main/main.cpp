// Molvane's entry point: the real toolkit, the operating system's services
// and the main window's form with its event table.

#include <string>
#include <string_view>

#include "app/default_services.h"
#include "app/startup.h"
#include "platform/console.h"
#include "toolkit/toolkit.h"
#include "ui/main_window_bindings.h"
#include "ui/main_window_form.h"
#include "version.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts, so that it needs no display and
  // shows no window. Any other argument is ignored, as it always was.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    const std::string line = "molvane " + std::string(molvane::kVersion) + "\n";
    return molvane::WriteText(molvane::OutputStream::kStandardOutput, line) ? 0 : 1;
  }
  const auto toolkit = molvane::toolkit::MakeToolkit();
  return molvane::StartProgram(*toolkit, molvane::DefaultServices(), molvane::kMainWindowForm,
                               molvane::BindMainWindow);
}
