// Operator names as parts of C++ names: an earlier definition of a refined
// operator becomes a helper whose name is the feature prefix and one fixed
// word per operator ("operator()" -> "operator_call", "operator==" ->
// "operator_equal"), so that `A_operator_call` can be declared and called
// like any other method.
#pragma once

#include "core/string.h"

namespace vexa {

// Whether the declarator name is an operator's ("operator" and more).
bool isOperatorName(const char* name);

// The identifier an operator name stands for: "operator_" and the
// operator's word; a conversion operator gives "operator_" and its type's
// words joined by "_" ("operator bool" -> "operator_bool", "operator const
// char*" -> "operator_const_char_ptr"). A name that is no operator's comes
// back as it is.
String operatorIdentifier(const char* name);

}  // namespace vexa
