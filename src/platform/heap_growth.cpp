// Heap room: blocks allocated and freed once per thread.
#include "platform/heap_growth.h"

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

}  // namespace vexa
