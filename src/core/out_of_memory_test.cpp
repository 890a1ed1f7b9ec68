// Tests for running out of memory: the message names the innermost task
// of the thread, the exit code is 1, and a failed operator new takes the
// same way out.
#include "core/out_of_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

namespace vexa {
namespace {

TEST(OutOfMemoryTest, TheMessageNamesTheInnermostTaskOfTheThread) {
  EXPECT_EXIT(
      {
        MemoryTask composing("composing", "Shape");
        MemoryTask reading("reading", "src/Base/Shape.h");
        outOfMemory();
      },
      ::testing::ExitedWithCode(1), "^vexa: error: out of memory while reading src/Base/Shape.h\n$");
  EXPECT_EXIT(
      {
        MemoryTask composing("composing", "Shape");
        { MemoryTask reading("reading", "src/Base/Shape.h"); }
        outOfMemory();
      },
      ::testing::ExitedWithCode(1), "^vexa: error: out of memory while composing Shape\n$");
  EXPECT_EXIT(outOfMemory(), ::testing::ExitedWithCode(1), "^vexa: error: out of memory\n$");
}

void markExit() { fputs("written out\n", stderr); }

void runOutInTheHook() {
  fputs("hook\n", stderr);
  outOfMemory();
}

// A hook that runs out of memory itself does not hold the exit up.
TEST(OutOfMemoryTest, AHookThatRunsOutItselfStillEndsTheRun) {
  EXPECT_EXIT(
      {
        handleOutOfMemory(runOutInTheHook);
        MemoryTask composing("composing", "Shape");
        outOfMemory();
      },
      ::testing::ExitedWithCode(1), "^hook\nvexa: error: out of memory while composing Shape\n$");
}

// The sanitizers' allocators refuse so large a block themselves, before
// any handler is asked.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(OutOfMemoryTest, AFailedNewEndsTheRunThroughTheHookAndTheMessage) {
  EXPECT_EXIT(
      {
        handleOutOfMemory(markExit);
        MemoryTask composing("composing", "Big");
        volatile size_t huge = size_t(1) << 62;
        char* p = new char[huge];
        p[0] = 1;
        _exit(0);
      },
      ::testing::ExitedWithCode(1), "^written out\nvexa: error: out of memory while composing Big\n$");
}
#endif

}  // namespace
}  // namespace vexa
