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

// Whether a parameter is handed on as an rvalue by a forwarding call:
// an rvalue reference always (a named one is an lvalue, and the cast
// moves nothing by itself); a parameter taken by value only where the
// call is its last use (`lastUse`), and then only when its type is not a
// scalar that copying costs nothing (built-in arithmetic types, pointers,
// lvalue references stay as written).
bool forwardsAsRvalue(const ParameterNode& parameter, bool lastUse);

// The argument that hands a named parameter on: its name, or
// "static_cast<decltype(x)&&>(x)" when forwardsAsRvalue; a pack is
// expanded ("...").
String forwardedArgument(const ParameterNode& parameter, const char* name, bool lastUse);

// The arguments of a forwarding call, joined by `separator`: every
// parameter is named first (namedParameters), then handed on by
// forwardedArgument; `isLastUse` tells, per parameter name, whether the
// call is its last use (null: it is).
String forwardedParameters(FunctionDeclaration& declaration, const char* separator,
                           bool (*isLastUse)(const Token* name, const void* context) = nullptr,
                           const void* context = nullptr);

// The arguments of the call of the earlier constructor that starts a
// refined constructor's body: a parameter taken by value is handed on as
// an rvalue only when the rest of the body does not name it.
String chainedArguments(FunctionDefinition& definition, const char* separator);

// The names of the declaration's parameters joined by `separator`. An
// unnamed parameter first gets its generated name written into the
// declaration (a name token after its type), so that the body can hand it
// on.
String namedParameters(FunctionDeclaration& declaration, const char* separator);

}  // namespace vexa
