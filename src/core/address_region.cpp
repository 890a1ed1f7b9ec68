// AddressRegion: the reservation and the blocks taken from it.
#include "core/address_region.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/check.h"

namespace vexa {

namespace {

size_t pageBytes() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

AddressRegion::AddressRegion(size_t bytes, size_t minimum) {
  // Reserved without access: such a mapping costs neither memory nor any
  // share of what the host promises to processes.
  // The base is put on a 2 MB boundary, so that blocks aligned within the
  // region to large pages are aligned in memory too.
  constexpr size_t kLargePage = size_t(2) << 20;
  // Under a limit on the address space, a region takes at most an eighth
  // of it, so that the heap and the other regions keep room.
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    size_t share = static_cast<size_t>(limit.rlim_cur / 8);
    if (bytes > share) bytes = share > minimum ? share : minimum;
  }
  for (size_t want = bytes; want >= minimum && want > 0; want /= 2) {
    void* p = mmap(nullptr, want + kLargePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      uintptr_t at = reinterpret_cast<uintptr_t>(p);
      base_ = reinterpret_cast<char*>((at + kLargePage - 1) & ~uintptr_t(kLargePage - 1));
      size_ = want;
      return;
    }
  }
  VEXA_CHECK(!"address space for the token and text storage could not be reserved");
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
  n = (n + page - 1) & ~(page - 1);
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
  if (at > size_ || n > size_ - at) return nullptr;
  char* p = base_ + at;
  if (mprotect(p, n, PROT_READ | PROT_WRITE) != 0) return nullptr;
  return p;
}

}  // namespace vexa
