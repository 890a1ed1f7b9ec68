// Tests of the keyword sets: every word with its id and set, words that are
// not keywords, and sets that are switched off.
#include "frontend/keyword_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vexa {
namespace {

// Checks lookupKeyword against a separate list of the keywords. One test takes each row of kWords
// through three masks of sets; the other feeds in near misses that must give 0 with all four sets
// on. Both use only the public function, so the hash and the slots may change freely as long as
// the words, ids and sets stay the same.
struct Word {
  const char* text;
  int32_t id;
  uint8_t set;
};

constexpr uint8_t A = kKeywordSetA, B = kKeywordSetB, C = kKeywordSetC, D = kKeywordSetD;

// Repeats the rows of kKeywords, which sits in an unnamed namespace and cannot be read from here.
// A word added there needs a row here too, since the loop covers this list alone.
const Word kWords[] = {
    {"asm", 5, A}, {"__asm", 5, A}, {"__asm__", 5, A}, {"auto", 8, A}, {"_Bool", 9, A},
    {"break", 11, A}, {"case", 12, A}, {"char", 14, A}, {"const", 23, A}, {"__const", 23, A},
    {"__const__", 23, A}, {"continue", 25, A}, {"default", 27, A}, {"do", 31, A},
    {"double", 34, A}, {"else", 37, A}, {"enum", 38, A}, {"extern", 42, A}, {"float", 43, A},
    {"for", 45, A}, {"goto", 48, A}, {"if", 51, A}, {"inline", 53, A}, {"__inline", 53, A},
    {"__inline__", 53, A}, {"int", 54, A}, {"long", 59, A}, {"register", 85, A},
    {"restrict", 87, A}, {"__restrict", 87, A}, {"__restrict__", 87, A}, {"return", 88, A},
    {"short", 93, A}, {"signed", 94, A}, {"__signed", 94, A}, {"__signed__", 94, A},
    {"sizeof", 95, A}, {"static", 96, A}, {"struct", 99, A}, {"switch", 101, A},
    {"typedef", 107, A}, {"typeof", 110, A}, {"__typeof", 110, A}, {"__typeof__", 110, A},
    {"union", 111, A}, {"unsigned", 112, A}, {"void", 115, A}, {"volatile", 116, A},
    {"__volatile", 116, A}, {"__volatile__", 116, A}, {"wchar_t", 117, A}, {"__wchar_t", 117, A},
    {"while", 118, A}, {"__cdecl", 121, A}, {"_cdecl", 121, A}, {"__stdcall", 122, A},
    {"_stdcall", 122, A}, {"__fastcall", 123, A}, {"_fastcall", 123, A}, {"__int64", 124, A},
    {"__if_exists", 125, A}, {"__if_not_exists", 126, A},
    {"and", 3, B}, {"and_eq", 4, B}, {"bitand", 2, B}, {"bitor", 76, B}, {"bool", 9, B},
    {"catch", 13, B}, {"class", 16, B}, {"compl", 105, B}, {"const_cast", 24, B},
    {"delete", 28, B}, {"dynamic_cast", 35, B}, {"explicit", 40, B}, {"export", 41, B},
    {"false", 10, B}, {"true", 10, B}, {"friend", 46, B}, {"mutable", 67, B},
    {"namespace", 68, B}, {"new", 70, B}, {"not", 71, B}, {"not_eq", 69, B},
    {"operator", 75, B}, {"or", 77, B}, {"or_eq", 56, B}, {"private", 79, B},
    {"protected", 80, B}, {"public", 83, B}, {"reinterpret_cast", 86, B},
    {"static_cast", 97, B}, {"template", 102, B}, {"this", 103, B}, {"throw", 104, B},
    {"try", 106, B}, {"typeid", 108, B}, {"typename", 109, B}, {"using", 113, B},
    {"virtual", 114, B}, {"xor", 89, B}, {"xor_eq", 119, B},
    {"refines", 131, C}, {"layer", 132, C}, {"super", 133, C}, {"override", 134, C},
    {"mixin", 135, C}, {"extends", 136, C}, {"implements", 137, C}, {"interface", 138, C},
    {"import", 139, C}, {"throws", 104, C},
    {"advice", 127, D}, {"aspect", 128, D}, {"pointcut", 129, D}, {"__unknown_t", 130, D},
};

TEST(KeywordTable, EveryWordWithItsIdInItsSetOnly) {
  const uint8_t all = A | B | C | D;
  for (const Word& w : kWords) {
    // A copy with a byte after it, so that the lookup must stop at the length.
    std::string text = std::string(w.text) + "x";
    uint32_t n = static_cast<uint32_t>(strlen(w.text));
    // For "do" the text is "dox" with n = 2, and the lookup has to give 31.
    EXPECT_EQ(lookupKeyword(text.data(), n, all), w.id) << w.text;
    EXPECT_EQ(lookupKeyword(text.data(), n, w.set), w.id) << w.text;
    // Each row has a single set bit, so this mask keeps the other three: for set B, 15 without 2
    // is 13. The cast is needed for a clean argument type, as ~ yields an int.
    EXPECT_EQ(lookupKeyword(text.data(), n, static_cast<uint8_t>(all & ~w.set)), 0) << w.text;
  }
}

TEST(KeywordTable, OtherWordsAreNoKeywords) {
  // These end at different steps of the lookup. "i" is too short and "reinterpret_casts", with 17
  // bytes, too long. "Class" and "ifdef" fail the test of first byte and length. "iff" passes it
  // because "int" also has three bytes, and "thro" because of "this", so only the search through
  // the slots turns them down.
  const char* const kOthers[] = {"",       "i",       "d",          "classes", "clas",
                                 "Class",  "__asm_",  "_asm",       "asm_",    "If",
                                 "iff",    "ifdef",   "reinterpret_casts",     "__if_not_exist",
                                 "thro",   "throwss", "interfaces", "_"};
  for (const char* w : kOthers)
    EXPECT_EQ(lookupKeyword(w, static_cast<uint32_t>(strlen(w)), A | B | C | D), 0) << w;
}

}  // namespace
}  // namespace vexa
