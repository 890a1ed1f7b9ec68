// Heap room: the allocator gives each thread a heap of its own and makes
// room in it step by step as allocations need it, one change of the
// process's memory map per step; every thread that touches new memory
// meanwhile waits. A thread about to make many small allocations makes
// room for a few megabytes at once instead: it allocates blocks that come
// from its heap and frees them again, and the room stays usable.
#pragma once

namespace vexa {

// Makes that room on the calling thread, once per thread; later calls do
// nothing.
void reserveHeapRoom();


}  // namespace vexa
