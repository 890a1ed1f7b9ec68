// Canonical token texts: the one text each ordinary token id stands for
// ("&&" for both `&&` and `and`), and the rule that decides which tokens
// are stored with it instead of the text that was scanned.
#pragma once

#include <cstdint>

#include "core/str_hash_table.h"
#include "frontend/token_kind.h"

namespace vexa {

// The canonical text of an id; the empty text for ids without one.
const char* canonicalText(int32_t id);

// The same text, interned once per process.
DString canonicalKey(int32_t id);

// The interned canonical texts by id, for the ids 0 to kCanonicalIdCount - 1
// (every other id has the empty text).
constexpr int32_t kCanonicalIdCount = 502;
StrItem* const* canonicalKeyTable();

// False for preprocessor and directive tokens and for the ids whose spelling
// matters (names, numbers, literals, whitespace, comment text and the
// keywords with several spellings); true for every other id.
inline bool usesCanonicalTextFor(int32_t id, const char* kind) {
  if (kind == TokenKind::preprocessor || kind == TokenKind::directive) return false;
  switch (id) {
    case 5: case 9: case 10: case 15: case 23: case 44: case 50: case 53: case 55:
    case 87: case 94: case 98: case 110: case 116: case 117: case 121: case 122:
    case 123: case 125: case 126: case 200: case 259:
      return false;
    default:
      return true;
  }
}

}  // namespace vexa
