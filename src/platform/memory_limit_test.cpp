// Tests for the memory fitted to the machine: without a limit on the
// address space the process gets one of the machine's memory and swap
// (none in a sanitizer build); a limit already set is kept.
#include "platform/memory_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace vexa {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(MemoryLimitTest, WithoutALimitTheMachinesMemoryBecomesTheLimit) {
  EXPECT_EXIT(
      {
        struct rlimit limit;
        if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_max != RLIM_INFINITY) _exit(0);  // cannot be tried
        limit.rlim_cur = RLIM_INFINITY;
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        fitMemoryToMachine();
        getrlimit(RLIMIT_AS, &limit);
        struct sysinfo info;
        sysinfo(&info);
        rlim_t memory = (rlim_t(info.totalram) + rlim_t(info.totalswap)) * info.mem_unit;
        _exit(limit.rlim_cur == (kSanitized ? RLIM_INFINITY : memory) ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemoryLimitTest, ALimitAlreadySetIsKept) {
  EXPECT_EXIT(
      {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(3) << 30;
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        fitMemoryToMachine();
        getrlimit(RLIMIT_AS, &limit);
        _exit(limit.rlim_cur == rlim_t(3) << 30 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vexa
