// UTF-8 text: the well-formed byte sequences (Unicode's table of them).
#include "view/utf8_text.h"

namespace vexa {

namespace {

// Lead bytes from..to begin characters of `length` bytes whose second byte
// lies in low..high; every byte after the second lies in 80..BF.
struct LeadRule {
  unsigned char from, to;
  uint32_t length;
  unsigned char low, high;
};

const LeadRule kLeadRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // no overlong forms
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},  // no surrogates
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},  // no overlong forms
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // nothing above U+10FFFF
};

}  // namespace

uint32_t utf8Character(const unsigned char* p, uint32_t n, uint32_t* bad) {
  *bad = 0;
  if (p[0] < 0x80) return 1;
  const LeadRule* rule = nullptr;
  for (const LeadRule& r : kLeadRules)
    if (p[0] >= r.from && p[0] <= r.to) {
      rule = &r;
      break;
    }
  if (!rule) {
    *bad = 1;
    return 0;
  }
  uint32_t fit = 1;  // bytes of the character found so far
  while (fit < rule->length && fit < n) {
    unsigned char low = fit == 1 ? rule->low : 0x80;
    unsigned char high = fit == 1 ? rule->high : 0xBF;
    if (p[fit] < low || p[fit] > high) break;
    ++fit;
  }
  if (fit == rule->length) return fit;
  *bad = fit;
  return 0;
}

void appendWellFormed(String& out, const char* text, uint32_t n, AsciiEscape escape) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  char buffer[8];
  uint32_t copied = 0;  // the bytes before it are in out
  uint32_t i = 0;
  while (i < n) {
    const char* replacement = nullptr;
    uint32_t skipped = 1;
    if (p[i] < 0x80) {
      replacement = escape(p[i], buffer);
    } else {
      uint32_t length = utf8Character(p + i, n - i, &skipped);
      if (length == 0) replacement = kReplacementCharacter;
      else skipped = length;
    }
    if (!replacement) {
      i += skipped;
      continue;
    }
    out.Append(text + copied, i - copied);
    out += replacement;
    i += skipped;
    copied = i;
  }
  out.Append(text + copied, n - copied);
}

}  // namespace vexa
