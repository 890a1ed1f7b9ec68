// appendGrowing: appending to a text that may grow long (a name or a type
// put together token by token) with its buffer doubled when full, so that
// a text of n tokens costs time in proportion to n, not n squared.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

inline void appendGrowing(String& text, const char* p, uint32_t n) {
  uint32_t needed = text.Length() + n + 1;
  if (needed > text.Capacity()) {
    uint32_t doubled = text.Capacity() > UINT32_MAX / 2 ? UINT32_MAX : 2 * text.Capacity();
    text.Reserve(needed > doubled ? needed : doubled);
  }
  text.Append(p, n);
}

inline void appendGrowing(String& text, char c) { appendGrowing(text, &c, 1); }

}  // namespace vexa
