// The process's memory fitted to the machine: a run that needs more
// memory than the machine has ends with the out-of-memory error
// (core/out_of_memory.h) instead of filling the memory and the swap until
// the host kills it, and under a limit on the address space (`ulimit -v`)
// the heaps fit the limit.
#pragma once

namespace vexa {

// Called once at start-up, before any thread is made:
// - Without a limit on the address space, the process sets one of its own
//   as large as the machine's memory and swap together; what is reserved
//   ahead of use (token and text storage, thread stacks, heaps) stays far
//   below it. Builds with a sanitizer, which reserves terabytes for its
//   shadow memory, set none.
// - Under a limit, where each heap of its own costs a thread 64 MB of
//   address space whatever it holds, threads share fewer heaps: one for
//   every 512 MB of the limit.
void fitMemoryToMachine();

}  // namespace vexa
