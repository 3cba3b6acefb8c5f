#pragma once
// The register's entries as sections of the plain profile file: the section
// name is the entry's title, its fields (store/entry_fields.h) are its keys.
// Every call goes to the file on disk, so the file is always up to date;
// a register held sealed on disk goes to its source (register_source.h).

#include <string>
#include <string_view>
#include <vector>

#include "store/entry_fields.h"

namespace molvane {

// The titles of all entries, in the order of their sections in the file.
[[nodiscard]] std::vector<std::string> ListTitles(std::string_view path);

// The stored value, whole; "" when there is none. Characters 1 to 32 at the
// start of path, title and key are skipped first; an empty one gives "".
[[nodiscard]] std::string ReadValue(std::string_view path, std::string_view title,
                                    std::string_view key);

// Creates the section and key as needed or replaces the value in place.
// False, with the file unchanged, when it cannot be read whole or written,
// or when ProfileDocument::WithSettings refuses the setting (CR or LF in
// title, key or value, a blank title, a key that would not read back, a
// text ending in a lone lead byte, a UTF-16 file).
[[nodiscard]] bool WriteValue(std::string_view path, std::string_view title, std::string_view key,
                              std::string_view value);

// Writes all the values of an entry, each as WriteValue would, in one
// replacement of the file; false, with the file unchanged, where WriteValue
// would refuse any of them.
[[nodiscard]] bool WriteEntry(std::string_view path, std::string_view title,
                              const EntryValues& values);

// Removes the section with all its lines. False, with the file unchanged,
// when there is no such entry or the file cannot be written (a UTF-16 file
// never is).
[[nodiscard]] bool DeleteEntry(std::string_view path, std::string_view title);

}  // namespace molvane
