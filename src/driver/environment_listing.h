// The environment variables vexa reads, as the help lists them: one line
// each, the name filled to a column, then what it does.
#pragma once

#include "core/string.h"

namespace vexa {

// "Environment:\n" and a line per variable, each ending in "\n".
String environmentListing();

}  // namespace vexa
