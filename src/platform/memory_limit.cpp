// The process's memory fitted to the machine: its limit on the address
// space and the number of heaps.
#include "platform/memory_limit.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace vexa {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The machine's memory and swap in bytes; 0 when the host does not say.
rlim_t machineMemory() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return (rlim_t(info.totalram) + rlim_t(info.totalswap)) * info.mem_unit;
}

}  // namespace

void fitMemoryToMachine() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY) {
    rlim_t memory = machineMemory();
    if (kSanitized || memory == 0) return;
    // A limit the process cannot set (a hard limit below it) is left as
    // it is.
    if (limit.rlim_max != RLIM_INFINITY && memory > limit.rlim_max) memory = limit.rlim_max;
    limit.rlim_cur = memory;
    if (setrlimit(RLIMIT_AS, &limit) != 0) return;
  }
  constexpr rlim_t kPerHeap = rlim_t(512) << 20;
  rlim_t heaps = limit.rlim_cur / kPerHeap;
  mallopt(M_ARENA_MAX, heaps > 0 ? static_cast<int>(heaps < 64 ? heaps : 64) : 1);
}

}  // namespace vexa
