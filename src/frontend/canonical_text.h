// Canonical token texts: the one text each ordinary token id stands for
// ("&&" for both `&&` and `and`), and the rule that decides which tokens
// are stored with it instead of the text that was scanned.
#pragma once

#include <cstdint>

#include "core/str_hash_table.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

// The canonical text of an id; the empty text for ids without one.
const char* canonicalText(int32_t id);

// The same text, interned once per process.
DString canonicalKey(int32_t id);

// The interned canonical texts by id, for the ids 0 to kCanonicalIdCount - 1
// (every other id has the empty text).
constexpr int32_t kCanonicalIdCount = kTokHashHash + 1;  // the highest id with a text, plus one
StrItem* const* canonicalKeyTable();

// False for preprocessor and directive tokens and for the ids whose spelling
// matters (names, numbers, literals, whitespace, comment text and the
// keywords with several spellings: the ids token_ids.def marks Scanned or
// lists without a text); true for every other id.
inline bool usesCanonicalTextFor(int32_t id, const char* kind) {
  if (kind == TokenKind::preprocessor || kind == TokenKind::directive) return false;
  switch (id) {
#define SCANNED_CASE_Scanned(Id) case Id:
#define SCANNED_CASE_Canonical(Id)
#define TOKEN(Name, Id, Text, Stored) SCANNED_CASE_##Stored(Id)
#define KEYWORD(Name, Id, Spelling, Set, Stored) SCANNED_CASE_##Stored(Id)
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) case Id:
#include "frontend/token_ids.def"
#undef SCANNED_CASE_Scanned
#undef SCANNED_CASE_Canonical
      return false;
    default:
      return true;
  }
}

}  // namespace vexa
