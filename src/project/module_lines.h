// Module lines: the lines of code of a module's header-like file, counted
// after its parse and shown in the progress line, and their sum per
// feature for the statistics.
#pragma once

#include <cstdint>

namespace vexa {

class Feature;
struct Module;

// Adds the lines of code of the module's parsed header-like file to its
// linesOfCode and writes " (N LOC)"; counts and writes nothing when that
// file was not parsed.
void countModuleLines(Module& module);

// The sum of linesOfCode over the feature's modules.
int32_t featureLines(const Feature& feature);

}  // namespace vexa
