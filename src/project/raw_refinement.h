// Refinements in files that vexa does not compose: a header appended
// beside its ".cpp", a ".hpp", ".hh" or ".hxx", a ".h.h". Their text would
// reach the C++ compiler raw (or not at all), so a "refines class" in
// them is found and reported at its line.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

// The line (1-based) of the first "refines class" of the text, comments,
// string and character literals left out; 0 when there is none. The class
// name that follows goes to className.
int32_t refinementLine(const String& text, String* className = nullptr);

}  // namespace vexa
