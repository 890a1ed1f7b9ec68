// InternCache: a small direct-mapped cache in front of the process-wide
// StrHashTable. Most token texts (blanks, indentation, common names) come
// again and again; the cache answers them from a slot that stays in the
// processor's cache, while the table's index is spread over many megabytes
// once a large input has filled it. A miss interns the text in the table
// with the hash computed here and remembers the item, so equal texts still
// share one item.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/str_hash_table.h"

namespace vexa {

class InternCache {
public:
  static constexpr uint32_t kSlots = 1u << 13;

  InternCache() { memset(slots_, 0, sizeof(slots_)); }

  DString intern(const char* p, uint32_t n) {
    uint64_t hash = StrHashTable::TextHash(p, n);
    Slot& slot = slots_[(hash >> 40) & (kSlots - 1)];
    if (slot.hash == hash && slot.item && slot.item->length == n && memcmp(slot.item->text, p, n) == 0)
      return DString(slot.item);
    StrItem* item = StrHashTable::instance().Insert(p, n, hash);
    slot.hash = hash;
    slot.item = item;
    return DString(item);
  }

private:
  struct Slot {
    uint64_t hash;
    StrItem* item;
  };
  Slot slots_[kSlots];
};

}  // namespace vexa
