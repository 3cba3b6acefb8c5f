#pragma once
// Paths handed to the system's calls. The program holds paths as UTF-8
// text; each call gets the full path as UTF-16 in its long form (\\?\), so
// that any character and any length works.

#include <optional>
#include <string>
#include <string_view>

namespace molvane {

// The long form of `path` (relative paths are taken from the working
// folder, "/" counts as "\"); nullopt for an empty path, a zero byte
// (which the system would take for the end of the path) or bytes that are
// not UTF-8.
[[nodiscard]] std::optional<std::wstring> SystemPath(std::string_view path);

// The folder part of a long-form path, without the separator.
[[nodiscard]] std::wstring FolderOf(const std::wstring& path);

// The last part of a long-form path: the file's own name.
[[nodiscard]] std::wstring NameOf(const std::wstring& path);

}  // namespace molvane
