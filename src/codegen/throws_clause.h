// Java output: the scanner reads both `throw` and `throws` as the token
// "throw", so a Java file has to tell the two apart again when it prints.
// A throws clause follows the parameter list of a method or constructor
// head: ")" directly before it, and a plain name directly before the
// matching "(". A throw statement after `if (...)`, `while (...)` or
// `for (...)` has a keyword there instead, and one that starts a statement
// has no ")" before it.
#pragma once

#include "frontend/token.h"

namespace vexa {

// True when t (a "throw" token) stands where a throws clause stands.
bool isThrowsClause(const Token* t);

}  // namespace vexa
