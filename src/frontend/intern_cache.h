// InternCache: a small direct-mapped cache in front of the process-wide
// StrHashTable. Most token texts (blanks, indentation, common names) come
// again and again; the cache answers them from one slot instead of a walk
// through the table's chains, which are spread over memory. A miss interns
// the text in the table as usual and remembers the item, so equal texts
// still share one item.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/str_hash_table.h"

namespace vexa {

class InternCache {
public:
  static constexpr uint32_t kSlots = 1u << 14;

  InternCache() { memset(slots_, 0, sizeof(slots_)); }

  DString intern(const char* p, uint32_t n) {
    uint32_t slot = hash(p, n) & (kSlots - 1);
    StrItem* item = slots_[slot];
    if (item && item->length == n && memcmp(item->text, p, n) == 0) return DString(item);
    DString text(p, n);
    slots_[slot] = text.Key();
    return text;
  }

private:
  // FNV-1a over the bytes; texts are short, so a byte loop is enough.
  static uint32_t hash(const char* p, uint32_t n) {
    uint32_t h = 2166136261u ^ n;
    for (uint32_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h ^ (h >> 16);
  }

  StrItem* slots_[kSlots];
};

}  // namespace vexa
