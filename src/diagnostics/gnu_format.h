// The GNU form of messages, for editors and IDEs that read compiler output
// as "file:line: kind: text". Switched on by the environment variable
// VEXA_DIAGNOSTICS=gnu; without it every message keeps its usual form.
// Errors and warnings of this form go to standard error.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

// Whether VEXA_DIAGNOSTICS is "gnu"; read at the first call.
bool gnuDiagnostics();
// Sets the mode for the rest of the process (tests).
void setGnuDiagnostics(bool on);

// One message line "file:line: kind: text\n": the file with "/" for every
// "\"; without a line (0 or less) at the file's first line, "file:1: kind:
// text\n"; without a file the program's name, "vexa: kind: text\n".
String gnuMessageLine(const char* file, int32_t line, const char* kind, const char* text);

}  // namespace vexa
