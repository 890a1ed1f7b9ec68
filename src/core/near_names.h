// Near misses among names: how far a misspelt word is from the names it
// could have meant, for the "did you mean" hints of options, modifiers
// and feature folders.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// The number of single-character insertions, deletions, substitutions and
// swaps of two neighbours that turn a into b.
int32_t editDistance(const char* a, const char* b);

// Whether word is a likely misspelling of name: the same text in another
// case, or a few edits away (one for names of up to five characters, two
// for longer ones); never for names of fewer than three characters, which
// are a few edits away from any short word, nor for the name itself.
bool isNearMiss(const char* word, const char* name);

// The first name of names that word is a near miss of, closest first;
// empty when none is.
String nearestName(const char* word, const Array<String>& names);

}  // namespace vexa
