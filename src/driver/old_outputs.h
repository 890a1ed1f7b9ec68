// Removing the outputs of earlier runs before a full rebuild: every file
// beneath the output directory, except the log this run has open there.
#pragma once

#include "core/string.h"

namespace vexa {

// Removes every file beneath folder, descending into its subfolders; the
// folders stay and failures are passed over. A symbolic link is removed as
// a file and never followed, so nothing outside folder is touched. The
// file at the path keep (when not empty) is left in place.
void removeOldOutputs(const String& folder, const String& keep);

}  // namespace vexa
