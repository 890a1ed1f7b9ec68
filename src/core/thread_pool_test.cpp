// Tests of the thread pool: every index runs once whatever the threads and
// chunks, small work stays on the caller, loops inside a body run on its
// thread, threads the host cannot make leave the pool smaller, and the
// thread count from the environment.
#include "core/thread_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace vexa {
namespace {

TEST(ThreadPool, EveryIndexRunsOnceOnAThreadOfThePool) {
  struct Case {
    int32_t threads, count, chunk;
  };
  const Case cases[] = {{1, 100, 1}, {2, 1, 1}, {4, 1000, 1}, {4, 1000, 7}, {15, 3, 1}, {15, 10000, 64}, {3, 0, 1}};
  for (const Case& c : cases) {
    ThreadPool pool(c.threads);
    EXPECT_EQ(pool.threadCount(), c.threads);
    std::vector<int> runs(static_cast<size_t>(c.count), 0);
    std::vector<int32_t> thread(static_cast<size_t>(c.count), -1);
    // Twice: the second loop must not see anything of the first.
    for (int round = 0; round < 2; ++round)
      pool.parallelFor(c.count, c.chunk, [&](int32_t i, int32_t t) {
        ++runs[static_cast<size_t>(i)];
        thread[static_cast<size_t>(i)] = t;
      });
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(runs[static_cast<size_t>(i)], 2) << c.threads << " threads, index " << i;
      EXPECT_GE(thread[static_cast<size_t>(i)], 0);
      EXPECT_LT(thread[static_cast<size_t>(i)], c.threads);
    }
  }
}

TEST(ThreadPool, OneThreadOrWorkNotWorthThreadsRunsInOrderOnTheCaller) {
  // A pool of one thread, and a loop of a larger pool told the work is
  // too small for its threads.
  struct Case {
    int32_t threads;
    bool worthThreads;
  };
  for (const Case& c : {Case{1, true}, Case{4, false}}) {
    ThreadPool pool(c.threads);
    std::vector<int32_t> order;
    std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    pool.parallelForIf(c.worthThreads, 50, 4, [&](int32_t i, int32_t t) {
      order.push_back(i);
      if (t != 0 || std::this_thread::get_id() != caller) elsewhere = true;
    });
    ASSERT_EQ(order.size(), 50u) << c.threads << " threads";
    for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_FALSE(elsewhere) << c.threads << " threads";
  }
}

TEST(ThreadPool, ALoopInsideABodyRunsOnItsThread) {
  ThreadPool pool(4);
  std::vector<int> inner(400, 0);
  std::vector<int> wrong(40, 0);
  pool.parallelFor(40, 1, [&](int32_t i, int32_t) {
    std::thread::id self = std::this_thread::get_id();
    pool.parallelFor(10, 1, [&](int32_t j, int32_t) {
      ++inner[static_cast<size_t>(i * 10 + j)];
      if (std::this_thread::get_id() != self) wrong[static_cast<size_t>(i)] = 1;
    });
  });
  for (int v : inner) EXPECT_EQ(v, 1);
  for (int v : wrong) EXPECT_EQ(v, 0);
}

// Under a limit on the address space that leaves room for no more than a
// few thread stacks (8 MB each by default), a pool of 12 threads makes
// what it can and runs every index on them. (Sanitizers reserve their
// shadow memory beyond any such limit and are left out.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(ThreadPool, ThreadsTheHostCannotMakeLeaveThePoolSmaller) {
  EXPECT_EXIT(
      {
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (!statm || fscanf(statm, "%ld", &pages) != 1) _exit(2);
        fclose(statm);
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(40) << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        ThreadPool pool(12);
        std::vector<int> runs(1000, 0);
        pool.parallelFor(1000, 1, [&](int32_t i, int32_t t) {
          if (t < 0 || t >= pool.threadCount()) _exit(4);
          ++runs[static_cast<size_t>(i)];
        });
        for (int r : runs)
          if (r != 1) _exit(5);
        _exit(pool.threadCount() >= 1 && pool.threadCount() < 12 ? 0 : 6);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

TEST(ThreadPool, ThreadCountFromTheEnvironment) {
  struct Case {
    const char* value;  // null: not set
    bool ok;
    int32_t threads;    // 0: the machine's
  };
  const Case cases[] = {{nullptr, true, 0}, {"", true, 0},     {"1", true, 1},    {"15", true, 15},
                        {"256", true, 256}, {"0", false, 0},   {"257", false, 0}, {"-2", false, 0},
                        {"+2", false, 0},   {" 2", false, 0},  {"2 ", false, 0},  {"two", false, 0},
                        {"99999999999999999999", false, 0}};
  unsigned cores = std::thread::hardware_concurrency();
  int32_t machine = cores == 0 ? 1 : cores > 256 ? 256 : static_cast<int32_t>(cores);
  for (const Case& c : cases) {
    if (c.value) setenv("VEXA_THREADS", c.value, 1);
    else unsetenv("VEXA_THREADS");
    int32_t threads = -1;
    String problem;
    bool ok = threadCountFromEnvironment(threads, problem);
    EXPECT_EQ(ok, c.ok) << (c.value ? c.value : "(unset)");
    if (ok) {
      EXPECT_EQ(threads, c.threads ? c.threads : machine) << (c.value ? c.value : "(unset)");
      EXPECT_TRUE(problem.IsEmpty());
    } else {
      String expected("VEXA_THREADS must be a whole number of threads from 1 to 256, not '");
      expected += c.value;
      expected += "'";
      EXPECT_STREQ(problem.Text(), expected.Text());
    }
  }
  unsetenv("VEXA_THREADS");
}

}  // namespace
}  // namespace vexa
