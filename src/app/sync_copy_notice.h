#pragma once
// The start-up's pointer at a sync client's copy of the register: where two
// computers changed the register between two syncs, the client keeps one
// change as the register and the other as a copy beside it, whose entries
// are lost to the program until they are merged.

#include "app/session.h"

namespace molvane {

// When a file beside the data file is named as a sync client names its
// copies, says so with the first such name (OK only) and points at the
// companion's merge; with none, shows nothing. No file is opened.
void NoteSyncCopy(App& app);

}  // namespace molvane
