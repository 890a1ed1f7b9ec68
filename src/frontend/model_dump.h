// Model dump: the classes, function declarations and definitions of a
// parsed file, written for the user after a module's source file was
// parsed.
#pragma once

#include <cstdio>

#include "core/string.h"
#include "frontend/file_model.h"

namespace vexa {

// The dump as text.
String modelDumpText(const FileModel& model);
// Writes the dump to `out` (standard output unless given).
void dumpModel(const FileModel& model, FILE* out = nullptr);

}  // namespace vexa
