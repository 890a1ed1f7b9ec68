// Where the folders that ship beside the executable are found: the code
// templates ("codetemplates") and the page templates of the viewer
// ("view"). A folder is looked for beside the executable, or, in an
// installed tree where it does not exist there, in "share/vexa/<name>" of
// the install prefix (the folder above the executable's folder).
#pragma once

#include "core/string.h"

namespace vexa {

// The shipped folder `name` for the executable at programPath. Beside the
// executable comes first; the installed folder is taken only when the one
// beside does not exist and the installed one does. Otherwise the folder
// beside (which then does not exist) is the answer, so that messages name
// the folder looked for first.
String shippedFolderFor(const char* programPath, const char* name);

// The templates folder for the executable at programPath:
// shippedFolderFor(programPath, "codetemplates").
String templatesFolderFor(const char* programPath);

}  // namespace vexa
