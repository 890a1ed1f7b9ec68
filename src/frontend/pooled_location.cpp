// PooledLocation: a free list over blocks of location storage, taken from
// one reserved range.
#include "frontend/pooled_location.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/address_region.h"
#include "core/check.h"
#include "core/out_of_memory.h"
#include "core/poison.h"


namespace vexa {

namespace {

// Blocks of 16384 slots: a whole number of pages, and a whole number of
// slots from the range's start. The range has room for a thousand million
// lines, reserved as lines come.
constexpr size_t kSlotBytes = LocationSlots::kSlotBytes;
constexpr size_t kBlockBytes = kSlotBytes << 14;
static_assert(sizeof(PooledLocation) <= kSlotBytes && kSlotBytes % alignof(PooledLocation) == 0);
// Each slot holds the free list's link and covers whole 8-byte steps of
// the sanitizer's poisoning.
static_assert(kSlotBytes >= sizeof(void*) && kSlotBytes % 8 == 0);

AddressRegion& locationRegion() {
  static AddressRegion* region = [] {
    auto* r = new AddressRegion(kSlotBytes << 30, size_t(8) << 20);
    LocationSlots::bytes = r->span();
    LocationSlots::base = r->base();
    // A location is let go without a virtual destructor: Location reaches
    // the pool through this.
    Location::giveBack = &PooledLocation::giveBack;
    return r;
  }();
  return *region;
}

struct Pool {
  struct Slot {
    Slot* next;
  };
  Slot* free = nullptr;
  char* carve = nullptr;
  size_t carveLeft = 0;  // in slots
  Pool* nextPool = nullptr;  // the pool of another thread

  void* take() {
    if (free) {
      Slot* slot = free;
      VEXA_UNPOISON(slot, kSlotBytes);
      free = slot->next;
      return slot;
    }
    if (carveLeft == 0) {
      AddressRegion& region = locationRegion();
      // Slot 0 names no location: the region never hands it out.
      carve = region.takeSlots(kBlockBytes, kSlotBytes, &carveLeft);
      if (!carve) outOfMemory();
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

void PooledLocation::giveBack(Location* location) {
  LocationSlots::numberOf(location);  // stops the program for a location from elsewhere
  location->~Location();
  pool().give(location);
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
