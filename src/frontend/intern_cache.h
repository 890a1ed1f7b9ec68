// InternCache: the scanner's way into the process-wide StrHashTable. Most
// token texts come again and again: the blanks between tokens, line feeds
// followed by indentation, common names. Runs of blanks (a blank, tab or
// line feed followed only by blanks or only by tabs) are looked up by their
// shape in a small table, without hashing. Other texts go through a
// small two-way cache whose places stay in the processor's cache, while the
// table's index is spread over many megabytes once a large input has filled
// it. A miss interns the text in the table with the hash computed here and
// remembers the item (a new text only in a free place), so equal texts
// still share one item. Each scanner has a cache of its own, so scanners on
// different threads share only the table, which is safe to share.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/str_hash_table.h"

namespace vexa {

class InternCache {
public:
  // Sets of two places: a name that comes often and a rival of its set
  // can both stay.
  static constexpr uint32_t kSets = 1u << 13;
  static constexpr int kWays = 2;
  static constexpr uint32_t kLongestBlankRun = 64;

  InternCache() {
    memset(sets_, 0, sizeof(sets_));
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
    Slot* set = sets_[setOf(hash)].ways;
    for (int way = 0; way < kWays; ++way) {
      Slot& slot = set[way];
      // A short text is compared with the copy in the place itself: the
      // item would be one more line to fetch from memory.
      if (slot.hash == hash && slot.length == n && slot.item &&
          StrHashTable::SameBytes(n <= kHeadBytes ? slot.head : slot.item->text, p, n)) {
        // The text found last comes first in its set.
        if (way != 0) {
          Slot found = slot;
          slot = set[0];
          set[0] = found;
        }
        return DString(set[0].item);
      }
    }
    // A text the table has never seen is mostly a comment or a literal that
    // will not come again: it takes a place only when its set has a free
    // one, so that it does not push out a name that does come again.
    StrHashTable& table = StrHashTable::instance();
    bool isNew = false;
    StrItem* item = table.Insert(p, n, hash, &isNew);
    ++tableLookups_;
    if (!set[kWays - 1].item || !isNew) {
      for (int way = kWays - 1; way > 0; --way) set[way] = set[way - 1];
      set[0].hash = hash;
      set[0].item = item;
      set[0].length = n;
      if (n <= kHeadBytes) memcpy(set[0].head, p, n);
    }
    return DString(item);
  }

  // The set of places a text goes to; for tests.
  static uint32_t setOf(const char* p, uint32_t n) { return setOf(StrHashTable::TextHash(p, n)); }
  // How often a text was looked up in the table, not found in the cache.
  uint64_t tableLookups() const { return tableLookups_; }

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

  static uint32_t setOf(uint64_t hash) { return (hash >> 40) & (kSets - 1); }

  static constexpr uint32_t kHeadBytes = 12;
  struct Slot {
    uint64_t hash;
    StrItem* item;
    uint32_t length;
    char head[kHeadBytes];  // the text itself when it is this short
  };
  struct alignas(64) Set {
    Slot ways[kWays];
  };
  Set sets_[kSets];
  StrItem* blankRuns_[3][2][kLongestBlankRun + 1];
  uint64_t tableLookups_ = 0;
};

}  // namespace vexa
