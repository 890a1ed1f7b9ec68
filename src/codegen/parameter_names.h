// Parameter names for forwarding calls: a call that hands a function's
// arguments on (to an earlier definition, to the layer below) names every
// parameter, so a parameter declared without a name gets one. Generated
// names are "_arg" and the parameter's position from 1, passed over when
// another parameter of the list bears that name already.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"

namespace vexa {

// The name the parameter at `position` (from 0) of the list is given when
// it has none: unique among the list's written names.
String generatedParameterName(const FunctionDeclaration& declaration, int32_t position);

// The names of the declaration's parameters joined by `separator`. An
// unnamed parameter first gets its generated name written into the
// declaration (a name token after its type), so that the body can hand it
// on.
String namedParameters(FunctionDeclaration& declaration, const char* separator);

}  // namespace vexa
