// The one place that picks this backend: the program links exactly one.
#include "toolkit/win32/win32_toolkit.h"

namespace molvane::toolkit {

std::unique_ptr<Toolkit> MakeToolkit() { return std::make_unique<win32::Win32Toolkit>(); }

}  // namespace molvane::toolkit
