// Default arguments along a refinement chain: a refinement may restate a
// method without the defaults its first declaration gives, and the method
// the program calls must still have them, or a call that leaves an
// argument out picks another overload or does not compile.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"

namespace vexa {

// The parameter at position (from 0) of a declaration; null when it has
// fewer.
const ParameterNode* parameterAt(const FunctionDeclaration* d, int32_t position);

// The default argument of the parameter at position that some
// declaration of the function's chain gives, the earliest first; empty
// when none does.
String chainDefault(const FunctionRecord* f, int32_t position);

// Writes into the declaration's parameter list, as inserted text, the
// default argument that its chain gives each parameter the declaration
// leaves without one.
void carryChainDefaults(FunctionDeclaration* d);

}  // namespace vexa
