// NamePool: request-or-create of shared name records.
#include "core/name_pool.h"

#include <cstring>

#include "core/str_hash_table.h"

namespace vexa {

NamePool& NamePool::simpleNames() {
  static NamePool* pool = new NamePool();  // records live until exit
  return *pool;
}

NamePool& NamePool::qualifiedNames() {
  static NamePool* pool = new NamePool();
  return *pool;
}

namespace {

// A thread's last records, by the hash of their name. Records are never
// freed, so a remembered one stays good.
struct CachedName {
  const NamePool* pool;
  uint64_t hash;
  NameRecord* record;
};
constexpr uint32_t kCachedNames = 4096;  // a power of two
thread_local CachedName cachedNames[kCachedNames];

std::atomic<uint32_t> nextCounterSlot{0};
thread_local uint32_t counterSlot = nextCounterSlot.fetch_add(1, std::memory_order_relaxed) % NamePool::kCounterSlots;

}  // namespace

uint32_t NamePool::Requests() const {
  uint32_t total = 0;
  for (const Counter& c : requests_) total += c.value.load(std::memory_order_relaxed);
  return total;
}

NameRecord* NamePool::Request(const char* name) {
  if (!name) name = "";
  requests_[counterSlot].value.fetch_add(1, std::memory_order_relaxed);
  uint32_t length = static_cast<uint32_t>(strlen(name));
  uint64_t hash = StrHashTable::TextHash(name, length);
  CachedName& cached = cachedNames[hash & (kCachedNames - 1)];
  if (cached.pool == this && cached.hash == hash && cached.record->name.Equals(name, length)) return cached.record;
  Shard& shard = shards_[(hash >> 32) % kShardCount];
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
  cached = CachedName{this, hash, slot};
  return slot;
}

}  // namespace vexa
