// The headless backend as MakeToolkit gives it, for the test that runs the
// same script on every backend; the real backends define MakeToolkit in
// their own libraries.

#include "toolkit/headless/headless_toolkit.h"

namespace molvane::toolkit {

std::unique_ptr<Toolkit> MakeToolkit() { return std::make_unique<HeadlessToolkit>(); }

}  // namespace molvane::toolkit
