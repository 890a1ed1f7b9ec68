// KeywordTable: the words of the four sets, as token_ids.def lists them,
// in one small open-addressing table built on first use.
#include "frontend/keyword_table.h"

#include <cstring>
#include <string_view>

#include "core/str_hash_table.h"
#include "frontend/token_id.h"

namespace vexa {

namespace {

// Tells whether a name is a keyword and gives its id. The first lookupKeyword call that gets past
// the length check makes table() build one Table from kKeywords; later calls only read it. A name
// must pass two cheap tests, on its length and on its first byte together with that length, before
// it is hashed and probed for. The constructor and the lookup must share the same hash and the
// same step of one slot, or words become unreachable.
struct Keyword {
  const char* word;
  int32_t id;
  uint8_t set;
};

// Every keyword spelling of token_ids.def: the first spelling of a keyword
// id and its aliases.
constexpr Keyword kKeywords[] = {
#define KEYWORD(Name, Id, Spelling, Set, Stored) {Spelling, Id, kKeywordSet##Set},
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) {Spelling, Id, kKeywordSet##Set},
#define ALIAS(Spelling, Name, Set) {Spelling, kTok##Name, kKeywordSet##Set},
#include "frontend/token_ids.def"
};

// The length of the longest word, or 0 when a word is shorter than two
// bytes (the lookup refuses those at once) or two entries share a word (one
// lookup could then not answer for every set).
constexpr uint32_t longestWord() {
  uint32_t longest = 0;
  for (const Keyword& k : kKeywords) {
    const std::string_view word = k.word;
    if (word.size() < 2) return 0;
    for (const Keyword& other : kKeywords)
      if (&other != &k && word == other.word) return 0;
    if (word.size() > longest) longest = static_cast<uint32_t>(word.size());
  }
  return longest;
}

constexpr uint32_t kSlots = 512;  // a power of two, well above twice the words
constexpr uint32_t kLongest = longestWord();
static_assert(kLongest != 0, "a keyword is shorter than two bytes or stands twice");
static_assert(kLongest < 32, "word lengths are kept as bits of a 32-bit mask");
static_assert(sizeof(kKeywords) / sizeof(kKeywords[0]) * 2 < kSlots);

// The slot of a word is decided by its length and three of its bytes, so a
// lookup reads no more of the name than that before the one comparison.
uint32_t wordHash(const char* p, uint32_t n) {
  // Reads p[1], so n must be at least 2. In a two-byte word p[1] and p[n - 1] are the same byte;
  // their different factors keep the two terms from cancelling out.
  uint32_t h = n * 0x9E3779B1u;
  h ^= static_cast<unsigned char>(p[0]) * 0x85EBCA6Bu;
  h ^= static_cast<unsigned char>(p[1]) * 0xC2B2AE35u;
  h ^= static_cast<unsigned char>(p[n - 1]) * 0x27D4EB2Fu;
  // Brings high bits down, since the callers keep only the low nine.
  return h ^ (h >> 15);
}

struct Table {
  const Keyword* slots[kSlots] = {};
  uint8_t lengthOf[kSlots] = {};
  // Bit n of lengths[c]: some word starts with byte c and has n bytes. Most
  // names fail this test and need no lookup.
  uint32_t lengths[256] = {};
  Table() {
    for (const Keyword& k : kKeywords) {
      uint32_t n = static_cast<uint32_t>(strlen(k.word));
      lengths[static_cast<unsigned char>(k.word[0])] |= 1u << n;
      // Words alike in length, first two bytes and last byte start at the same slot, as
      // "__inline__", "__signed__" and "__typeof__" do; each later one moves on to the next free
      // slot, wrapping from 511 to 0.
      uint32_t i = wordHash(k.word, n) & (kSlots - 1);
      while (slots[i]) i = (i + 1) & (kSlots - 1);
      // Points into kKeywords itself, so k must stay a reference: a copy would be gone after its
      // round.
      slots[i] = &k;
      lengthOf[i] = static_cast<uint8_t>(n);
    }
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

int32_t lookupKeyword(const char* p, uint32_t n, uint8_t enabledSets) {
  if (n < 2 || n > kLongest) return 0;
  const Table& t = table();
  // For "name" bit 4 of lengths['n'] is clear, as the words with n have 3, 6 or 9 bytes. The check
  // above keeps the shift in range.
  if (!((t.lengths[static_cast<unsigned char>(p[0])] >> n) & 1)) return 0;
  for (uint32_t i = wordHash(p, n) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    const Keyword* k = t.slots[i];
    if (!k) return 0;
    // The length is compared first because n equal bytes alone could be just the beginning of a
    // longer word. A match whose set is off ends the search with 0, as no other row holds that
    // word.
    if (t.lengthOf[i] == n && StrHashTable::SameBytes(k->word, p, n))
      return (k->set & enabledSets) ? k->id : 0;
  }
}

}  // namespace vexa
