// Paths kept relative to a folder: records in the output folder name the
// files they were made from relative to that folder, so that the records
// of one product read the same wherever its checkout lies, and turn back
// into the absolute paths when they are read.
#pragma once

#include "core/string.h"

namespace vexa {

// `path` (absolute, in slashes) as seen from the absolute `folder`:
// "../src/A.h" for /w/out and /w/src/A.h, "sub/A.h" for /w/out/sub/A.h.
// Components are compared byte by byte. A path that is not absolute, or a
// folder that is not, gives the path back unchanged.
String pathFromFolder(const char* folder, const char* path);

// The inverse: `recorded` taken from `folder`, its "." and ".." components
// resolved; an absolute `recorded` is given back unchanged.
String pathInFolder(const char* folder, const char* recorded);

}  // namespace vexa
