// AddressRegion: the placement of a range, its reservation growing part by
// part, and the blocks taken from it.
#include "core/address_region.h"

#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vexa {

namespace {

size_t pageBytes() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The base of every range is on a 2 MB boundary, so that blocks aligned
// within a range to large pages are aligned in memory too; reservations
// grow in whole large pages.
constexpr size_t kLargePage = size_t(2) << 20;

size_t roundUp(size_t n, size_t step) { return (n + step - 1) & ~(step - 1); }

// Reserved without access: such a mapping costs no memory and no share of
// what the host promises to processes (it does count under a limit on the
// address space).
constexpr int kReserveFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

bool limitedAddressSpace() {
  struct rlimit limit;
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Ranges are placed one after the other from a place far below where the
// host maps libraries, thread stacks and large allocations (it works down
// from just under the stack) and far above the program and its heap (which
// grows up from the program), with room between them to grow. Where within
// the first terabytes the first one lies is chosen at random, so that
// these addresses are no easier to guess than the host's own.
constexpr uintptr_t kPlacementBase = uintptr_t(0x2000) << 32;  // 32 TB
constexpr size_t kPlacementGap = size_t(4) << 30;               // between two ranges

std::mutex placementLock;
uintptr_t nextPlacement = 0;

uintptr_t placeFor(size_t span) {
  std::lock_guard<std::mutex> guard(placementLock);
  if (nextPlacement == 0) {
    uint32_t r = 0;
    if (getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
      r = static_cast<uint32_t>(getpid());
    nextPlacement = kPlacementBase + (uintptr_t(r % 1024) << 32);
  }
  uintptr_t at = nextPlacement;
  nextPlacement += roundUp(span, kPlacementGap) + kPlacementGap;
  return at;
}

// A reservation of n bytes at exactly `at`, or false; what the host puts
// elsewhere (a host that takes the address as a mere hint) is given back.
bool reserveAt(uintptr_t at, size_t n) {
  void* want = reinterpret_cast<void*>(at);
  void* p = mmap(want, n, PROT_NONE, kReserveFlags | MAP_FIXED_NOREPLACE, -1, 0);
  if (p == MAP_FAILED) return false;
  if (p == want) return true;
  munmap(p, n);
  return false;
}

// A reservation of n bytes anywhere, its start on a large page; null when
// the host refuses it.
char* reserveAnywhere(size_t n) {
  void* p = mmap(nullptr, n + kLargePage, PROT_NONE, kReserveFlags, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  return reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(p), kLargePage));
}

}  // namespace

AddressRegion::AddressRegion(size_t span, size_t first) : span_(span) {
  first = roundUp(first < span ? first : span, kLargePage);
  if (first > span) first = span;  // a span of less than a large page
  uintptr_t at = placeFor(span);
  // Where the host grants less, a half, a quarter, ... of the first part:
  // the rest follows as blocks are taken.
  for (size_t want = first; want >= pageBytes(); want = roundUp(want / 2, pageBytes())) {
    if (reserveAt(at, want)) {
      base_ = reinterpret_cast<char*>(at);
      size_.store(want, std::memory_order_release);
      return;
    }
    if (want == pageBytes()) break;
  }
  // The place is taken (a sanitizer's shadow memory, say). Without a limit
  // on the address space the whole span is reserved elsewhere; under one,
  // the first part, which grows only where the host leaves room behind it.
  if (!limitedAddressSpace()) {
    if ((base_ = reserveAnywhere(span))) {
      size_.store(span, std::memory_order_release);
      return;
    }
  }
  for (size_t want = first; want >= pageBytes(); want = roundUp(want / 2, pageBytes())) {
    if ((base_ = reserveAnywhere(want))) {
      size_.store(want, std::memory_order_release);
      return;
    }
    if (want == pageBytes()) break;
  }
  span_ = 0;  // nothing reserved: no block will be handed out
}

bool AddressRegion::growTo(size_t end) {
  std::lock_guard<std::mutex> guard(growing_);
  size_t size = size_.load(std::memory_order_relaxed);
  if (end <= size) return true;  // another thread grew it meanwhile
  if (end > span_ || size == 0) return false;
  // As large as all before it, where the host grants that; else what the
  // block needs. Under a limit on the address space a quarter of it, so
  // that what is reserved ahead of use leaves the heap its room.
  size_t ahead = limitedAddressSpace() ? size / 4 : size;
  size_t step = roundUp(end - size > ahead ? end - size : ahead, kLargePage);
  if (step > span_ - size) step = span_ - size;
  size_t least = roundUp(end - size, pageBytes());
  for (size_t want : {step, least}) {
    if (want < least) continue;
    if (reserveAt(reinterpret_cast<uintptr_t>(base_ + size), want)) {
      size_.store(size + want, std::memory_order_release);
      return true;
    }
  }
  return false;
}

char* AddressRegion::takeSlots(size_t n, size_t slot, size_t* count) {
  char* block = takeBlock(n);
  if (!block) return nullptr;
  *count = n / slot;
  if (block == base_) {
    block += slot;
    --*count;
  }
  return block;
}

char* AddressRegion::takeBlock(size_t n, size_t align) {
  size_t page = pageBytes();
  n = roundUp(n, page);
  if (align < page) align = page;
  size_t at;
  if (align == page) {
    at = used_.fetch_add(n, std::memory_order_relaxed);
  } else {
    // The place is aligned within the region; the base itself is aligned
    // to large pages (see the constructor), so the address is too.
    size_t seen = used_.load(std::memory_order_relaxed);
    do at = (seen + align - 1) & ~(align - 1);
    while (!used_.compare_exchange_weak(seen, at + n, std::memory_order_relaxed));
  }
  if (at > span_ || n > span_ - at) return nullptr;
  if (at + n > size_.load(std::memory_order_acquire) && !growTo(at + n)) return nullptr;
  char* p = base_ + at;
  if (mprotect(p, n, PROT_READ | PROT_WRITE) != 0) return nullptr;
  return p;
}

}  // namespace vexa
