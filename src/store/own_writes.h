#pragma once
// What this program last wrote to a file, so that a file changed from outside
// while the program runs (a sync client, an editor, a program that ignores
// the register lock) is never written over nor taken for its own.

#include <string_view>

namespace molvane {

// Remembers the file at `path` as it is now as this program's own last write.
void RememberOwnWrite(std::string_view path);

// Whether the file at `path` is no longer the one this program last wrote
// there: replaced, changed or removed since. False for a path it never wrote.
[[nodiscard]] bool ChangedOutside(std::string_view path);

}  // namespace molvane
