// Canonical token texts: the table by id, made from token_ids.def, and the
// interned copies.
#include "frontend/canonical_text.h"

namespace vexa {

namespace {

// Turns a sparse list of ids and texts, plus a list of grammar rule names, into dense arrays
// indexed by token id. The arrays are built once, on the first lookup that needs them, and are
// only read afterwards. canonicalText and canonicalKey check the id before they touch the table,
// while canonicalKeyTable hands out the bare array of interned texts.
constexpr int32_t kTableSize = kCanonicalIdCount;

struct Entry {
  int32_t id;
  const char* text;
};

constexpr Entry kTexts[] = {
#define TOKEN(Name, Id, Text, Stored) {Id, Text},
#define KEYWORD(Name, Id, Spelling, Set, Stored) {Id, Spelling},
#define WILDCARD(Id, Text) {Id, Text},
#define RULE_WILDCARDS(DoId, AnyId, Rule) {DoId, "\\do-" Rule}, {AnyId, "\\any-" Rule},
#include "frontend/token_ids.def"
};

constexpr bool everyIdFitsTheTable() {
  for (const Entry& e : kTexts)
    if (e.id < 0 || e.id >= kTableSize) return false;
  return true;
}
static_assert(everyIdFitsTheTable(), "an id with a text lies outside 0 to kCanonicalIdCount - 1");

// No two entries of token_ids.def share a number: each becomes a case label
// here, and two equal labels do not compile. (The range bounds are no ids
// of their own and stand outside.)
constexpr bool isListedId(int32_t id) {
  switch (id) {
#define SENTINEL(Name, Id) case Id:
#define TOKEN(Name, Id, Text, Stored) case Id:
#define KEYWORD(Name, Id, Spelling, Set, Stored) case Id:
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) case Id:
#define WILDCARD(Id, Text) case Id:
#define RULE_WILDCARDS(DoId, AnyId, Rule) case DoId: case AnyId:
#include "frontend/token_ids.def"
      return true;
    default:
      return false;
  }
}

static_assert(isListedId(kTokFirstWildcard) && isListedId(kTokLastWildcard),
              "the wildcard run starts and ends at wildcard words");

struct Table {
  const char* texts[kTableSize];
  StrItem* keys[kTableSize];
  Table() {
    for (int32_t i = 0; i < kTableSize; ++i) texts[i] = "";
    for (const Entry& e : kTexts) texts[e.id] = e.text;
    StrHashTable& strings = StrHashTable::instance();
    for (int32_t i = 0; i < kTableSize; ++i) keys[i] = strings.Insert(texts[i]);
  }
};

// The static local is initialized once even when several threads make the first call together; the
// others wait for it.
const Table& table() {
  static const Table* t = new Table();  // lives until exit, like the texts it interns
  return *t;
}

}  // namespace

const char* canonicalText(int32_t id) {
  if (id < 0 || id >= kTableSize) return "";
  return table().texts[id];
}

// Callers index this array themselves, without a range check: only 0 to kTableSize - 1 is valid.
StrItem* const* canonicalKeyTable() { return table().keys; }

// An id out of range gives a default DString; a gap within the range gives the interned empty
// text.
DString canonicalKey(int32_t id) {
  if (id < 0 || id >= kTableSize) return DString();
  return DString(table().keys[id]);
}

}  // namespace vexa
