// Tests of Handle across threads: handles of one object copied and dropped
// on several threads at once keep the count exact, and the object is
// disposed of once, by whichever thread lets go last.
#include "core/handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace vexa {
namespace {

// Counts its disposals; reads a field on every use, so that a use after
// the object was disposed of is caught by the sanitizers.
struct Counted : RefCounted<Counted> {
  static inline std::atomic<int32_t> disposals{0};
  static void destroy(Counted* object) {
    disposals.fetch_add(1);
    delete object;
  }
  int32_t value = 7;
};

constexpr int kThreads = 8;
constexpr int kRounds = 20000;

// Each thread copies the handle it is given into a few of its own and
// drops them again, round after round, all threads starting together.
// With giveLast the thread lets go of the handle it was given at the end.
void copyAndDrop(std::vector<Handle<Counted>>& given, bool giveLast) {
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  std::atomic<int64_t> sum{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      Handle<Counted>& mine = given[static_cast<size_t>(t)];
      start.arrive_and_wait();
      int64_t seen = 0;
      for (int round = 0; round < kRounds; ++round) {
        Handle<Counted> a = mine;
        Handle<Counted> b(a);
        Handle<Counted> c;
        c = b;
        seen += c->value;
      }
      sum.fetch_add(seen);
      if (giveLast) mine = Handle<Counted>();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(sum.load(), int64_t{7} * kThreads * kRounds);
}

TEST(Handle, CopiedAndDroppedOnManyThreadsTheObjectGoesOnce) {
  Counted::disposals = 0;
  Handle<Counted> held(new Counted());
  {
    // The threads copy the one handle they share into handles of their own.
    std::vector<Handle<Counted>> given(kThreads, held);
    ASSERT_EQ(held->RefCount(), kThreads + 1);
    copyAndDrop(given, false);
    EXPECT_EQ(Counted::disposals.load(), 0);
    EXPECT_EQ(held->RefCount(), kThreads + 1);
  }
  EXPECT_EQ(held->RefCount(), 1);
  held = Handle<Counted>();
  EXPECT_EQ(Counted::disposals.load(), 1);

  // Now the last handles are the threads': one of them disposes of it.
  Counted::disposals = 0;
  std::vector<Handle<Counted>> given(kThreads, Handle<Counted>(new Counted()));
  copyAndDrop(given, true);
  EXPECT_EQ(Counted::disposals.load(), 1);
}

}  // namespace
}  // namespace vexa
