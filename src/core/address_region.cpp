// AddressRegion: the reservation and the blocks taken from it.
#include "core/address_region.h"

#include <sys/mman.h>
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
  for (size_t want = bytes; want >= minimum && want > 0; want /= 2) {
    void* p = mmap(nullptr, want, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      base_ = static_cast<char*>(p);
      size_ = want;
      return;
    }
  }
  VEXA_CHECK(!"address space for the token and text storage could not be reserved");
}

char* AddressRegion::takeBlock(size_t n) {
  size_t page = pageBytes();
  n = (n + page - 1) & ~(page - 1);
  size_t at = used_.fetch_add(n, std::memory_order_relaxed);
  if (at > size_ || n > size_ - at) return nullptr;
  char* p = base_ + at;
  if (mprotect(p, n, PROT_READ | PROT_WRITE) != 0) return nullptr;
  return p;
}

}  // namespace vexa
