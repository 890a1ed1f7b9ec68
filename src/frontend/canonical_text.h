// Canonical token texts: the one text each ordinary token id stands for
// ("&&" for both `&&` and `and`), and the rule that decides which tokens
// are stored with it instead of the text that was scanned.
#pragma once

#include <cstdint>

#include "core/str_hash_table.h"

namespace vexa {

// The canonical text of an id; the empty text for ids without one.
const char* canonicalText(int32_t id);

// The same text, interned once per process.
DString canonicalKey(int32_t id);

// False for preprocessor and directive tokens and for the ids whose spelling
// matters (names, numbers, literals, whitespace, comment text and the
// keywords with several spellings); true for every other id.
bool usesCanonicalTextFor(int32_t id, const char* kind);

}  // namespace vexa
