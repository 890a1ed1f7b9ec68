// KeywordTable: the words of the four sets in one small open-addressing
// table, built on first use.
#include "frontend/keyword_table.h"

#include <cstring>

#include "core/str_hash_table.h"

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

// Several spellings may share an id, even across sets: "_Bool" in set A and "bool" in set B both
// give 9. No id may be 0, which lookupKeyword returns for "no keyword".
constexpr Keyword kKeywords[] = {
    // Set A: C.
    {"asm", 5, kKeywordSetA}, {"__asm", 5, kKeywordSetA}, {"__asm__", 5, kKeywordSetA},
    {"auto", 8, kKeywordSetA}, {"_Bool", 9, kKeywordSetA}, {"break", 11, kKeywordSetA},
    {"case", 12, kKeywordSetA}, {"char", 14, kKeywordSetA}, {"const", 23, kKeywordSetA},
    {"__const", 23, kKeywordSetA}, {"__const__", 23, kKeywordSetA},
    {"continue", 25, kKeywordSetA}, {"default", 27, kKeywordSetA}, {"do", 31, kKeywordSetA},
    {"double", 34, kKeywordSetA}, {"else", 37, kKeywordSetA}, {"enum", 38, kKeywordSetA},
    {"extern", 42, kKeywordSetA}, {"float", 43, kKeywordSetA}, {"for", 45, kKeywordSetA},
    {"goto", 48, kKeywordSetA}, {"if", 51, kKeywordSetA}, {"inline", 53, kKeywordSetA},
    {"__inline", 53, kKeywordSetA}, {"__inline__", 53, kKeywordSetA},
    {"int", 54, kKeywordSetA}, {"long", 59, kKeywordSetA}, {"register", 85, kKeywordSetA},
    {"restrict", 87, kKeywordSetA}, {"__restrict", 87, kKeywordSetA},
    {"__restrict__", 87, kKeywordSetA}, {"return", 88, kKeywordSetA},
    {"short", 93, kKeywordSetA}, {"signed", 94, kKeywordSetA}, {"__signed", 94, kKeywordSetA},
    {"__signed__", 94, kKeywordSetA}, {"sizeof", 95, kKeywordSetA},
    {"static", 96, kKeywordSetA}, {"struct", 99, kKeywordSetA}, {"switch", 101, kKeywordSetA},
    {"typedef", 107, kKeywordSetA}, {"typeof", 110, kKeywordSetA},
    {"__typeof", 110, kKeywordSetA}, {"__typeof__", 110, kKeywordSetA},
    {"union", 111, kKeywordSetA}, {"unsigned", 112, kKeywordSetA}, {"void", 115, kKeywordSetA},
    {"volatile", 116, kKeywordSetA}, {"__volatile", 116, kKeywordSetA},
    {"__volatile__", 116, kKeywordSetA}, {"wchar_t", 117, kKeywordSetA},
    {"__wchar_t", 117, kKeywordSetA}, {"while", 118, kKeywordSetA},
    {"__cdecl", 121, kKeywordSetA}, {"_cdecl", 121, kKeywordSetA},
    {"__stdcall", 122, kKeywordSetA}, {"_stdcall", 122, kKeywordSetA},
    {"__fastcall", 123, kKeywordSetA}, {"_fastcall", 123, kKeywordSetA},
    {"__int64", 124, kKeywordSetA}, {"__if_exists", 125, kKeywordSetA},
    {"__if_not_exists", 126, kKeywordSetA},
    // Set B: C++.
    {"and", 3, kKeywordSetB}, {"and_eq", 4, kKeywordSetB}, {"bitand", 2, kKeywordSetB},
    {"bitor", 76, kKeywordSetB}, {"bool", 9, kKeywordSetB}, {"catch", 13, kKeywordSetB},
    {"class", 16, kKeywordSetB}, {"compl", 105, kKeywordSetB},
    {"const_cast", 24, kKeywordSetB}, {"delete", 28, kKeywordSetB},
    {"dynamic_cast", 35, kKeywordSetB}, {"explicit", 40, kKeywordSetB},
    {"export", 41, kKeywordSetB}, {"false", 10, kKeywordSetB}, {"true", 10, kKeywordSetB},
    {"friend", 46, kKeywordSetB}, {"mutable", 67, kKeywordSetB},
    {"namespace", 68, kKeywordSetB}, {"new", 70, kKeywordSetB}, {"not", 71, kKeywordSetB},
    {"not_eq", 69, kKeywordSetB}, {"operator", 75, kKeywordSetB}, {"or", 77, kKeywordSetB},
    {"or_eq", 56, kKeywordSetB}, {"private", 79, kKeywordSetB},
    {"protected", 80, kKeywordSetB}, {"public", 83, kKeywordSetB},
    {"reinterpret_cast", 86, kKeywordSetB}, {"static_cast", 97, kKeywordSetB},
    {"template", 102, kKeywordSetB}, {"this", 103, kKeywordSetB}, {"throw", 104, kKeywordSetB},
    {"try", 106, kKeywordSetB}, {"typeid", 108, kKeywordSetB},
    {"typename", 109, kKeywordSetB}, {"using", 113, kKeywordSetB},
    {"virtual", 114, kKeywordSetB}, {"xor", 89, kKeywordSetB}, {"xor_eq", 119, kKeywordSetB},
    // Set C: feature-oriented extensions.
    {"refines", 131, kKeywordSetC}, {"layer", 132, kKeywordSetC}, {"super", 133, kKeywordSetC},
    {"override", 134, kKeywordSetC}, {"mixin", 135, kKeywordSetC},
    {"extends", 136, kKeywordSetC}, {"implements", 137, kKeywordSetC},
    {"interface", 138, kKeywordSetC}, {"import", 139, kKeywordSetC},
    {"throws", 104, kKeywordSetC},
    // Set D: aspects.
    {"advice", 127, kKeywordSetD}, {"aspect", 128, kKeywordSetD},
    {"pointcut", 129, kKeywordSetD}, {"__unknown_t", 130, kKeywordSetD},
};

// Masking with kSlots - 1 needs the power of two, and the probe loops end only because free slots
// remain.
constexpr uint32_t kSlots = 512;  // a power of two, well above twice the words
// The length of "reinterpret_cast". A longer word needs a higher value here, or lookupKeyword
// refuses it unseen; above 31 its bit would no longer fit in an entry of lengths.
constexpr uint32_t kLongest = 16;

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
