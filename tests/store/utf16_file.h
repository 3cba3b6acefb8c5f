#pragma once
// Profile files in UTF-16 for the store's tests.

#include <string>
#include <string_view>

namespace molvane::testing {

// UTF-16 text with its byte order mark, little or big endian.
inline std::string Utf16File(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace molvane::testing
