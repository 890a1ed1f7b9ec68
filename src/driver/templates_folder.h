// Where the code templates are found: the folder "codetemplates" beside
// the executable, or, in an installed tree where that folder does not
// exist, "share/vexa/codetemplates" of the install prefix (the folder
// above the executable's folder).
#pragma once

#include "core/string.h"

namespace vexa {

// The templates folder for the executable at programPath. Beside the
// executable comes first; the installed folder is taken only when the one
// beside does not exist and the installed one does. Otherwise the folder
// beside (which then does not exist) is the answer, so that messages name
// the folder the templates are looked for in first.
String templatesFolderFor(const char* programPath);

}  // namespace vexa
