// The path of the running executable, for finding what ships beside it.
#pragma once

#include "core/string.h"

namespace vexa {

// The absolute path of the running program; `fallback` (e.g. argv[0]) when
// the host cannot tell.
String executablePath(const char* fallback = nullptr);

}  // namespace vexa
