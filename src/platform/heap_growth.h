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

// Under a limit on the address space, where each heap of its own costs a
// thread 64 MB of it whatever it holds, threads share fewer heaps: one for
// every 512 MB of the limit. Called once at start-up, before any thread.
void fitHeapsToAddressLimit();

}  // namespace vexa
