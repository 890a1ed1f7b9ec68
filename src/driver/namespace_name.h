// The names the option namespace accepts: what may follow "namespace" in
// the generated code, so that no value given on the command line makes
// code that does not compile.
#pragma once

#include "core/string.h"

namespace vexa {

// An identifier (letters, digits and "_", not beginning with a digit) that
// is not a C++ keyword, or several of them joined by "::" ("a::b").
bool isNamespaceName(const String& text);

}  // namespace vexa
