#pragma once
// What every request object accepts as a header line, whatever HTTP layer
// is under it.

#include <string_view>

namespace molvane {

// Header names compare without regard to ASCII letter case.
[[nodiscard]] bool SameHeaderName(std::string_view a, std::string_view b);

// A header name is an HTTP token: not empty, no colon, no space, no control byte.
[[nodiscard]] bool ValidHeaderName(std::string_view name);

// A value holding CR or LF would start a header line of its own.
[[nodiscard]] bool ValidHeaderValue(std::string_view value);

}  // namespace molvane
