// NamePool: request-or-create of shared name records.
#include "core/name_pool.h"

namespace vexa {

NamePool& NamePool::simpleNames() {
  static NamePool* pool = new NamePool();  // records live until exit
  return *pool;
}

NamePool& NamePool::qualifiedNames() {
  static NamePool* pool = new NamePool();
  return *pool;
}

NameRecord* NamePool::Request(const char* name) {
  ++requests_;
  NameRecord*& slot = records_.Slot(name);
  if (!slot) {
    ++allocations_;
    slot = new NameRecord();
    slot->name = name;
    slot->lowerName = name;
    slot->lowerName.ToLower();
    slot->text = slot->name.Text();
  }
  return slot;
}

}  // namespace vexa
