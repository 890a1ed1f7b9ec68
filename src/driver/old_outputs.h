// Removing the outputs of earlier runs before a full rebuild: every file
// beneath the output directory, except the files this run has written or
// opened there already (its log, the equations it composed).
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// Removes every file beneath folder, descending into its subfolders; the
// folders stay and failures are passed over. A symbolic link is removed as
// a file and never followed, so nothing outside folder is touched. The
// files at the paths in keep are left in place.
void removeOldOutputs(const String& folder, const Array<String>& keep);

}  // namespace vexa
