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
  if (!name) name = "";
  requests_.fetch_add(1, std::memory_order_relaxed);
  Shard& shard = shards_[TextHash(name) % kShardCount];
  std::lock_guard<std::mutex> guard(shard.lock);
  NameRecord*& slot = shard.records.Slot(name);
  if (!slot) {
    allocations_.fetch_add(1, std::memory_order_relaxed);
    slot = new NameRecord();
    slot->name = name;
    slot->lowerName = name;
    slot->lowerName.ToLower();
    slot->text = slot->name.Text();
  }
  return slot;
}

}  // namespace vexa
