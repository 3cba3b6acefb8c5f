#pragma once
// Puts the entries of one plain register into another, as when two copies of
// one register were changed on two computers and a sync client kept both.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/register_import.h"

namespace molvane {

// An entry of the source whose title the target has with other values.
struct MergeConflict {
  std::string title;                     // as the source has it
  std::vector<std::string_view> fields;  // the keys whose values differ, in key order
  std::string added_as;                  // the title it came in under; empty when skipped
};

struct MergeOutcome {
  std::string plain;          // the target with the entries added; the target itself when none was
  std::size_t added = 0;      // renamed ones included
  std::size_t identical = 0;  // same title, same eleven values: left alone
  std::size_t renamed = 0;
  std::vector<MergeConflict> conflicts;  // in source order
  // False when the merged bytes do not read back as the target's entries
  // followed by the added ones (a value the profile cannot append as it is):
  // `plain` is then not to be written.
  bool verified = true;
};

// The register `target` with every entry of `source` that it lacks appended,
// in source order, as an import appends them. A title is matched as the
// register matches names (ASCII case and blanks at the ends ignored),
// against the target's titles and those added before it; where a title
// occurs twice, its first section is the entry, as in the program. An entry
// whose eleven values equal the matched one's is identical and left out;
// one whose values differ is a conflict, left out with kSkip, added as
// "title (2)" (or the next free number) with kRename. Existing entries are
// never changed.
[[nodiscard]] MergeOutcome MergePlainRegisters(std::string_view target, std::string_view source,
                                               TakenTitle taken);

}  // namespace molvane
