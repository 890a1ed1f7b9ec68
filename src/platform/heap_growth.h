// Heap growth: how far the allocator grows a heap at a time. The run
// allocates on many threads at once, each from a heap of its own; growing
// such a heap changes the process's memory map, which stops every thread
// that touches new memory meanwhile. Growing by a few megabytes at a time
// instead of by what one allocation needs makes those stops rare.
#pragma once

namespace vexa {

// Sets the allocator's growth step for this process (at start-up, before
// threads allocate). False when the allocator refused it.
bool setHeapGrowthStep();

}  // namespace vexa
