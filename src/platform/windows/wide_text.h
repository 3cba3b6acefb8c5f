#pragma once
// UTF-8 text and the system's UTF-16 text.

#include <optional>
#include <string>
#include <string_view>

namespace molvane {

// `text` as UTF-16; nullopt when it is not valid UTF-8.
[[nodiscard]] std::optional<std::wstring> Utf8ToWide(std::string_view text);

// `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string WideToUtf8(std::wstring_view text);

}  // namespace molvane
