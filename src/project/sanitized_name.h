// A feature's or binding unit's name made fit for a C++ name, for the
// names the generated code builds from it.
#pragma once

#include "core/string.h"

namespace vexa {

// The name with every "/" and "." turned into "_".
String sanitizedName(const String& name);

}  // namespace vexa
