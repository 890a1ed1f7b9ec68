// UTF-8 text: where the well-formed characters of a text of bytes end, so
// that a writer can copy them and put U+FFFD in place of what is not
// UTF-8 (bytes of another encoding, broken sequences), one for each
// maximal ill-formed part as Unicode recommends.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

// U+FFFD in UTF-8.
inline constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// The bytes at p (n of them, n > 0) begin a well-formed character: its
// length, 1 to 4, with *bad 0. Otherwise 0, and *bad is the length of the
// maximal ill-formed part there (1 to 3 bytes), which stands for one U+FFFD.
uint32_t utf8Character(const unsigned char* p, uint32_t n, uint32_t* bad);

// The text an ASCII byte is written as; null for the byte itself. It may
// write its text into buffer (8 bytes).
using AsciiEscape = const char* (*)(unsigned char c, char* buffer);

// Appends the n bytes at text as well-formed UTF-8: each ASCII byte as
// escape says, every other well-formed character as it is, and U+FFFD for
// each maximal ill-formed part.
void appendWellFormed(String& out, const char* text, uint32_t n, AsciiEscape escape);

}  // namespace vexa
