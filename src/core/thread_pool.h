// ThreadPool: a fixed set of threads that run one parallel loop at a time.
// parallelFor cuts an index range into chunks of a fixed size; the calling
// thread and the pool's threads take chunks in turn until none is left, and
// the call returns when every index has run. Each call of the body is told
// which thread (0 = the calling thread) runs it, so that it can use state
// of that thread's own. Which thread runs which index depends on timing:
// a body that wants the same result whatever the schedule writes only what
// belongs to its index.
//
// The number of threads of the process's pool comes from the environment
// variable VEXA_THREADS (a whole number from 1 to kMaxThreads; 1 runs
// everything on the calling thread), else from the machine's cores.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/string.h"

namespace vexa {

class ThreadPool {
public:
  static constexpr int32_t kMaxThreads = 256;

  // threads counts the calling thread: threads - 1 threads are started,
  // on the first loop that has work for more than one. The destructor
  // waits for them to end.
  explicit ThreadPool(int32_t threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int32_t threadCount() const { return threadCount_; }

  // body(index, thread) for every index in [0, count), chunk indices at a
  // time. One thread at a time may start loops on a pool. A call from inside a body, or on a pool of one thread, runs the
  // whole range on the calling thread in index order.
  void parallelFor(int32_t count, int32_t chunk, const std::function<void(int32_t index, int32_t thread)>& body);
  // As parallelFor when `worthThreads`; otherwise the whole range on the
  // calling thread in index order, as thread 0 (for loops whose work is
  // too small to pay for waking, or starting, the threads).
  void parallelForIf(bool worthThreads, int32_t count, int32_t chunk,
                     const std::function<void(int32_t index, int32_t thread)>& body);

  // The process's pool, made on first use with configuredThreads() threads.
  // Its threads end when the process exits (a process whose threads are
  // still running when it ends takes a moment longer to go away).
  static ThreadPool& shared();
  // The thread count the process's pool will have (fixed by its first use).
  static int32_t configuredThreads();
  // Sets that count; false, and nothing set, once the pool exists or for a
  // count outside 1..kMaxThreads.
  static bool configure(int32_t threads);

private:
  void work(int32_t thread);
  void runChunks(int32_t thread);
  void start();

  int32_t threadCount_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;   // a loop was posted, or the pool stops
  std::condition_variable done_;   // the last helper left the loop
  uint64_t generation_ = 0;        // counts the loops posted
  bool stopping_ = false;
  int32_t busy_ = 0;               // helpers still inside the current loop
  // The current loop; read by the helpers between wake and leaving.
  const std::function<void(int32_t, int32_t)>* body_ = nullptr;
  int32_t count_ = 0;
  int32_t chunk_ = 1;
  std::atomic<int32_t> nextChunk_{0};
};

// The thread count the environment asks for: VEXA_THREADS when it is set,
// (when it is set and not empty), else the machine's cores (at least 1, at
// most kMaxThreads). False, with
// `problem` saying why, when VEXA_THREADS is set but is not a whole number
// from 1 to kMaxThreads.
bool threadCountFromEnvironment(int32_t& threads, String& problem);

}  // namespace vexa
