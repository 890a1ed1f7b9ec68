// What shapes the generated files besides the sources, as one hash: the
// version of vexa, the options that change generated text (g++ dialect,
// line directives, namespace, one folder per dynamic link) and the code
// templates. A class recorded with another hash is made again, as ninja
// builds again what was built by another command line.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

class TemplateStore;
struct RunOptions;

uint64_t outputShape(const RunOptions& options, const String& equationName, const TemplateStore& templates);

}  // namespace vexa
