// LineCounter: the input layer that knows the line and column of the token
// start. Accepting a token's bytes counts its line feeds.
#pragma once

#include <cstdint>
#include <cstring>

namespace vexa {

class LineCounter {
public:
  void reset() {
    line = 1;
    column = 1;
  }
  void count(const char* p, uint32_t n) {
    if (n < 16) {
      // Most tokens are short: a plain loop beats a library call.
      for (uint32_t i = 0; i < n; ++i) {
        if (p[i] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      return;
    }
    const char* end = p + n;
    for (;;) {
      const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!nl) break;
      ++line;
      column = 1;
      p = nl + 1;
    }
    column += static_cast<int32_t>(end - p);
  }

  int32_t line = 1;
  int32_t column = 1;
};

}  // namespace vexa
