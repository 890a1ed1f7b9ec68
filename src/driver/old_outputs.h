// Removing the outputs of earlier runs before a full rebuild: only the
// files vexa recorded as written there (see output_journal.h), never a
// file of the user's. Files of others found beneath the output directory
// are counted, so that the run can say they were kept.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// Removes the files at the recorded paths (relative to folder, slashes),
// except those at the paths in keep (the log of this run, the equations it
// composed). A link is removed as itself, never followed; folders stay,
// and so does a file made read-only. A file that cannot be removed is
// reported as an error with the system's reason; its path, and that of a
// read-only file, goes to notRemoved. A file already gone is no error.
void removeOldOutputs(const String& folder, const Array<String>& recorded, const Array<String>& keep,
                      Array<String>& notRemoved);

// The number of files beneath folder, descending into subfolders without
// following links, that are neither recorded nor in keep, nor vexa's own
// bookkeeping files in folder, nor temporaries of a run that died.
int32_t countOtherFiles(const String& folder, const Array<String>& recorded, const Array<String>& keep);

// Removes the temporaries left beneath folder by a run that died while it
// replaced a file (their names carry the mark of platform/files.h).
void removeTemporaries(const String& folder);

}  // namespace vexa
