// PooledLocation: a free list over blocks of location storage.
#include "frontend/pooled_location.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/check.h"
#include "core/poison.h"


namespace vexa {

namespace {

constexpr size_t kBlockBytes = size_t(256) << 10;
constexpr size_t kSlotBytes = (sizeof(PooledLocation) + 15) & ~size_t(15);

struct Pool {
  struct Slot {
    Slot* next;
  };
  struct Block {
    Block* previous;  // every block stays reachable for the whole run
  };
  Slot* free = nullptr;
  char* carve = nullptr;
  size_t carveLeft = 0;  // in slots
  Block* blocks = nullptr;
  Pool* nextPool = nullptr;  // the pool of another thread

  void* take() {
    if (free) {
      Slot* slot = free;
      VEXA_UNPOISON(slot, kSlotBytes);
      free = slot->next;
      return slot;
    }
    if (carveLeft == 0) {
      char* memory = static_cast<char*>(malloc(kBlockBytes));
      VEXA_CHECK(memory);  // out of memory
      Block* block = reinterpret_cast<Block*>(memory);
      block->previous = blocks;
      blocks = block;
      carve = memory + kSlotBytes;
      carveLeft = kBlockBytes / kSlotBytes - 1;
    }
    void* p = carve;
    carve += kSlotBytes;
    --carveLeft;
    return p;
  }
  void give(void* p) {
    Slot* slot = static_cast<Slot*>(p);
    slot->next = free;
    free = slot;
    VEXA_POISON(slot, kSlotBytes);
  }
};

// Every thread's pool, so that pools and their blocks stay reachable when
// a thread ends.
std::atomic<Pool*> allPools{nullptr};

Pool* newPool() {
  Pool* p = new Pool();
  Pool* head = allPools.load(std::memory_order_relaxed);
  do p->nextPool = head;
  while (!allPools.compare_exchange_weak(head, p, std::memory_order_release, std::memory_order_relaxed));
  return p;
}

// One pool per thread: scanners on different threads make locations at
// the same time. A location given back goes to the pool of the thread
// that gives it. Each pool lives for the process, with its blocks.
Pool& pool() {
  static thread_local Pool* p = newPool();
  return *p;
}

}  // namespace

void* PooledLocation::operator new(size_t size) {
  if (size != sizeof(PooledLocation)) return ::operator new(size);
  return pool().take();
}

void PooledLocation::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size != sizeof(PooledLocation)) {
    ::operator delete(p);
    return;
  }
  pool().give(p);
}

}  // namespace vexa
