// InternCache: the scanner's way into the process-wide StrHashTable. Most
// token texts come again and again: the blanks between tokens, line feeds
// followed by indentation, common names. Runs of blanks (a blank, tab or
// line feed followed only by blanks or only by tabs) are looked up by their
// shape in a small table, without hashing. Other texts go through a
// direct-mapped cache whose slots stay in the processor's cache, while the
// table's index is spread over many megabytes once a large input has filled
// it. A miss interns the text in the table with the hash computed here and
// remembers the item, so equal texts still share one item.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/str_hash_table.h"

namespace vexa {

class InternCache {
public:
  static constexpr uint32_t kSlots = 1u << 13;
  static constexpr uint32_t kLongestBlankRun = 64;

  InternCache() {
    memset(slots_, 0, sizeof(slots_));
    memset(blankRuns_, 0, sizeof(blankRuns_));
  }

  DString intern(const char* p, uint32_t n) {
    if (n - 1 < kLongestBlankRun) {
      int first = blankShape(p[0]);
      if (first >= 0) {
        // A single byte, or one followed by n - 1 blanks or n - 1 tabs.
        int rest = n == 1 ? 0 : p[1] == ' ' ? 0 : p[1] == '\t' ? 1 : -1;
        if (rest >= 0 && repeats(p + 1, n - 1, rest ? kTabs : kBlanks)) {
          StrItem*& item = blankRuns_[first][rest][n];
          if (!item) item = StrHashTable::instance().Insert(p, n);
          return DString(item);
        }
      }
    }
    uint64_t hash = StrHashTable::TextHash(p, n);
    Slot& slot = slots_[(hash >> 40) & (kSlots - 1)];
    if (slot.hash == hash && slot.item && slot.item->length == n &&
        StrHashTable::SameBytes(slot.item->text, p, n))
      return DString(slot.item);
    StrItem* item = StrHashTable::instance().Insert(p, n, hash);
    slot.hash = hash;
    slot.item = item;
    return DString(item);
  }

private:
  static constexpr uint64_t kBlanks = 0x2020202020202020ull;
  static constexpr uint64_t kTabs = 0x0909090909090909ull;

  static int blankShape(char c) { return c == ' ' ? 0 : c == '\t' ? 1 : c == '\n' ? 2 : -1; }
  // Whether the n bytes at p (n < 64) are all the byte repeated in `word`.
  static bool repeats(const char* p, uint32_t n, uint64_t word) {
    uint64_t v;
    while (n >= 8) {
      memcpy(&v, p, 8);
      if (v != word) return false;
      p += 8;
      n -= 8;
    }
    for (uint32_t i = 0; i < n; ++i)
      if (p[i] != static_cast<char>(word)) return false;
    return true;
  }

  struct Slot {
    uint64_t hash;
    StrItem* item;
  };
  Slot slots_[kSlots];
  StrItem* blankRuns_[3][2][kLongestBlankRun + 1];
};

}  // namespace vexa
