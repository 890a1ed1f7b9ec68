// Running out of memory: the tasks noted per thread, the message and the
// exit.
#include "core/out_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>

namespace vexa {

namespace {

thread_local MemoryTask* innermost = nullptr;
void (*exitHook)() = nullptr;
std::atomic<bool> ending{false};

// Writes all of p with write(2): no buffer, no allocation.
void say(const char* p) {
  size_t n = strlen(p);
  while (n > 0) {
    ssize_t w = write(STDERR_FILENO, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void newFailed() { outOfMemory(); }

}  // namespace

MemoryTask::MemoryTask(const char* doing, const char* what) : doing_(doing), what_(what), outer_(innermost) {
  innermost = this;
}

MemoryTask::~MemoryTask() { innermost = outer_; }

void outOfMemory() {
  thread_local bool endingHere = false;
  if (!endingHere && ending.exchange(true)) {
    // Another thread is ending the process already.
    for (;;) pause();
  }
  // What waits for standard output goes first, so that the message comes
  // after the lines printed before it; if that runs out of memory itself,
  // the message goes without it.
  if (!endingHere) {
    endingHere = true;
    if (exitHook) exitHook();
  }
  say("vexa: error: out of memory");
  if (const MemoryTask* task = innermost) {
    say(" while ");
    say(task->doing_);
    say(" ");
    say(task->what_ ? task->what_ : "");
  }
  say("\n");
  _exit(1);
}

void handleOutOfMemory(void (*beforeExit)()) {
  exitHook = beforeExit;
  std::set_new_handler(newFailed);
}

}  // namespace vexa
