// KeywordTable: the keyword sets of the scanner. Set A holds the C words,
// set B the C++ words, set C the feature-oriented words and set D the
// aspect words; the lexer switches each set on or off. No word is in two
// sets, so one lookup answers for all of them.
#pragma once

#include <cstdint>

namespace vexa {

enum KeywordSet : uint8_t {
  kKeywordSetA = 1,
  kKeywordSetB = 2,
  kKeywordSetC = 4,
  kKeywordSetD = 8,
};

// The id of the word p[0..n) when it is a keyword of one of the sets in
// `enabledSets`; 0 otherwise.
int32_t lookupKeyword(const char* p, uint32_t n, uint8_t enabledSets);

}  // namespace vexa
