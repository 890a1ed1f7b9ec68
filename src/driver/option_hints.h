// Hints for command lines that are accepted but probably mean something
// else than what they do, such as "-o dir" (a value separated by a blank,
// which makes "dir" the equation) instead of "-o=dir".
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// Prints "hint: ..." on standard output for every option that takes a
// value (valueOptions: their names, without "-"), is written without "=" and is followed by an argument that does
// not begin with "-", when the command line holds more than one argument
// that does not begin with "-" (so one of them is taken for the equation
// and another one is dropped). Changes nothing else.
void hintSeparatedValues(int argc, char** argv, const Array<String>& valueOptions);

}  // namespace vexa
