// Heap growth: the allocator's top pad.
#include "platform/heap_growth.h"

#include <malloc.h>

namespace vexa {

bool setHeapGrowthStep() {
  // Also what a heap keeps when it gives memory back: a few megabytes per
  // thread at most, next to runs that use hundreds.
  constexpr int kStep = 2 << 20;
  return mallopt(M_TOP_PAD, kStep) == 1;
}

}  // namespace vexa
