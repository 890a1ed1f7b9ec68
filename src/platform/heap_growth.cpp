// Heap room: blocks allocated and freed once per thread; the heaps fitted
// to a limit on the address space.
#include "platform/heap_growth.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>

namespace vexa {

void reserveHeapRoom() {
  thread_local bool reserved = false;
  if (reserved) return;
  reserved = true;
  // Blocks below the size the allocator maps on their own, so that they
  // come from the thread's heap: 4 MiB in all.
  constexpr size_t kBlock = 96 << 10;
  constexpr int kBlocks = 44;
  void* blocks[kBlocks];
  for (void*& block : blocks) block = malloc(kBlock);
  for (void* block : blocks) free(block);
}

void fitHeapsToAddressLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  constexpr rlim_t kPerHeap = rlim_t(512) << 20;
  rlim_t heaps = limit.rlim_cur / kPerHeap;
  mallopt(M_ARENA_MAX, heaps > 0 ? static_cast<int>(heaps < 64 ? heaps : 64) : 1);
}

}  // namespace vexa
