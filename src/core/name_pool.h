// NamePool: process-wide maps from a name to one shared record, so that
// objects of the source model with equal names share one record. The first
// pool is keyed by simple names, the second by qualified names. Threads may
// request names at the same time: the names are spread over shards by
// their text, each with its own lock, and a name gets one record whichever
// thread asks first. Each thread remembers the records it was given last,
// so that the names every class uses are found without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

struct NameRecord {
  String name;
  String lowerName;
  const char* text = nullptr;         // points at name's bytes
  Array<void*> objects;
};

class NamePool {
public:
  static NamePool& simpleNames();
  static NamePool& qualifiedNames();

  // The record for name, created and stored on first request.
  NameRecord* Request(const char* name);

  uint32_t Requests() const;
  uint32_t Allocations() const { return allocations_.load(std::memory_order_relaxed); }

  // Request counters, one per group of threads, so that threads do not
  // count on one shared word.
  static constexpr uint32_t kCounterSlots = 16;

private:
  static constexpr uint32_t kShardCount = 32;
  struct Shard {
    std::mutex lock;
    HashMap<NameRecord*> records;
  };
  struct alignas(64) Counter {
    std::atomic<uint32_t> value{0};
  };
  Shard shards_[kShardCount];
  Counter requests_[kCounterSlots];
  std::atomic<uint32_t> allocations_{0};
};

}  // namespace vexa
