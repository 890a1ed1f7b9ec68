// Running out of memory: the run ends with "out of memory while reading
// <file>" or "out of memory while composing <class>" and exit code 1,
// whatever allocation failed (operator new, malloc's callers, the reserved
// ranges of token and text storage), never with an assertion, a signal or
// an uncaught exception.
//
// Each thread notes what it is at with a MemoryTask on its stack; the
// message names the innermost one of the thread that ran out. Nothing is
// allocated on the way out: the texts noted are the caller's, and live as
// long as its task.
#pragma once

namespace vexa {

// Ends the process: what the hook given to handleOutOfMemory does (output
// held back is written), the message on standard error (the file or class
// of the thread's innermost task; without one "out of memory"), exit code
// 1. Files being written are temporaries beside their targets, so none
// is left half-written; the output journal tells the next run to repair
// the folder. The first thread to run out ends the process; any
// other that does meanwhile waits for that.
[[noreturn]] void outOfMemory();

class MemoryTask {
public:
  // `doing` is "reading" or "composing"; `what` the file or class.
  MemoryTask(const char* doing, const char* what);
  ~MemoryTask();
  MemoryTask(const MemoryTask&) = delete;
  MemoryTask& operator=(const MemoryTask&) = delete;

private:
  const char* doing_;
  const char* what_;
  MemoryTask* outer_;
  friend void outOfMemory();
};

// Makes a failed operator new end the process through outOfMemory, which
// first runs `beforeExit` (may be null); call it early in main.
void handleOutOfMemory(void (*beforeExit)());

}  // namespace vexa
