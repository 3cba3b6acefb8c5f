#pragma once
// Adds imported entries to a register held as its plain bytes, all at once.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/import_source.h"

namespace molvane {

enum class TakenTitle {
  kSkip,    // an entry whose title is taken is left out
  kRename,  // it comes in as "title (2)", "title (3)", ... whichever is free first
};

struct ImportOutcome {
  std::string plain;  // the register with the entries added
  std::size_t added = 0;    // renamed ones included
  std::size_t renamed = 0;
  std::size_t skipped = 0;
  std::size_t changes = 0;  // notes of the added entries
  std::vector<std::string> titles;  // the title each added entry got, in their order
  // One line per skipped or renamed entry and per change of an added entry,
  // each starting with the entry's line in the file and its title.
  std::vector<std::string> notes;
};

// The register `plain` with `entries` appended in their order, each as a
// section of eleven keys, as a Save writes a new entry. A title is taken
// when the register's name matching (ASCII case and blanks at the ends
// ignored) finds it among the register's titles or those added before it.
// An existing entry is never changed.
[[nodiscard]] ImportOutcome AddEntries(std::string_view plain, std::span<const ImportedEntry> entries,
                                       TakenTitle taken);

}  // namespace molvane
