// ThreadPool: the helpers' loop, chunked parallel loops and the thread
// count from the environment.
#include "core/thread_pool.h"

#include <sys/resource.h>

#include <cstdlib>
#include <system_error>

#include "core/check.h"

namespace vexa {

namespace {

// Set while the thread runs a body of some pool: a loop started there runs
// on that thread alone.
thread_local bool insideLoop = false;

// Guards configured and made, so that a count is either accepted before the shared pool is made or
// refused.
std::mutex configuration;
int32_t configured = 0;  // 0: not set, the environment's count
bool made = false;

// Under a limit on the address space each thread's stack and heap take a
// share of it: one thread for every 64 MB of the limit, at least one.
constexpr uint64_t kAddressSpacePerThread = uint64_t(64) << 20;

int32_t machineThreads() {
  unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    uint64_t fit = limit.rlim_cur / kAddressSpacePerThread;
    if (fit < cores) cores = fit > 0 ? static_cast<unsigned>(fit) : 1;
  }
  return cores > static_cast<unsigned>(ThreadPool::kMaxThreads) ? ThreadPool::kMaxThreads : static_cast<int32_t>(cores);
}

}  // namespace

ThreadPool::ThreadPool(int32_t threads) : threadCount_(threads < 1 ? 1 : threads > kMaxThreads ? kMaxThreads : threads) {}

void ThreadPool::start() {
  threads_.reserve(static_cast<size_t>(threadCount_ - 1));
  for (int32_t i = 1; i < threadCount_; ++i) {
    // A thread the host cannot make (no room for its stack under a limit on
    // the address space, too many threads) leaves the pool smaller: the
    // work and its results are the same with fewer threads. std::thread
    // says so only by throwing.
    try {
      threads_.emplace_back([this, i] { work(i); });
    } catch (const std::system_error&) {
      break;
    }
  }
  threadCount_ = static_cast<int32_t>(threads_.size()) + 1;
}

ThreadPool::~ThreadPool() {
  {
    // Set under the mutex, so that a helper cannot test the condition, miss the change and then
    // sleep through the notification.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void ThreadPool::runChunks(int32_t thread) {
  bool wasInside = insideLoop;
  insideLoop = true;
  for (;;) {
    // Each chunk number goes to one thread. With count 10 and chunk 4, numbers 0 to 2 cover 0-3,
    // 4-7 and 8-9; number 3 starts at 12 and ends the loop. Relaxed order is enough, since helpers
    // read the loop's data after taking the mutex.
    int32_t c = nextChunk_.fetch_add(1, std::memory_order_relaxed);
    // Computed in 64 bits, because threads go on drawing numbers past the last chunk and the
    // product could exceed 32 bits.
    int64_t first = static_cast<int64_t>(c) * chunk_;
    if (first >= count_) break;
    int64_t end = first + chunk_ < count_ ? first + chunk_ : count_;
    for (int64_t i = first; i < end; ++i) (*body_)(static_cast<int32_t>(i), thread);
  }
  insideLoop = wasInside;
}

void ThreadPool::work(int32_t thread) {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations, not just waiting for a signal, lets a helper that arrives after the
      // notification still join the loop.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    runChunks(thread);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_all();
  }
}

void ThreadPool::parallelForIf(bool worthThreads, int32_t count, int32_t chunk,
                               const std::function<void(int32_t index, int32_t thread)>& body) {
  if (worthThreads) {
    parallelFor(count, chunk, body);
    return;
  }
  // Unlike the inline path of parallelFor, this does not set insideLoop, so a parallelFor called
  // from body may still use the helpers.
  for (int32_t i = 0; i < count; ++i) body(i, 0);
}

void ThreadPool::parallelFor(int32_t count, int32_t chunk,
                             const std::function<void(int32_t index, int32_t thread)>& body) {
  if (count <= 0) return;
  if (chunk < 1) chunk = 1;
  // A nested loop must run here: its helpers are still counted busy in the outer loop, and waiting
  // for them could block for good.
  if (threadCount_ == 1 || insideLoop || count <= chunk) {
    bool wasInside = insideLoop;
    insideLoop = true;
    for (int32_t i = 0; i < count; ++i) body(i, 0);
    insideLoop = wasInside;
    return;
  }
  if (threads_.empty()) start();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = &body;
    count_ = count;
    chunk_ = chunk;
    nextChunk_.store(0, std::memory_order_relaxed);
    // Every helper counts, even one that finds no chunk left, as each lowers busy_ once per
    // generation.
    busy_ = static_cast<int32_t>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  runChunks(0);
  // Every helper leaves the loop before the next one is posted, so none
  // can take a chunk of a loop it has not seen start.
  std::unique_lock<std::mutex> lock(mutex_);
  // The caller may run out of chunks while helpers are still inside body, which belongs to the
  // caller and must outlive their use of it.
  done_.wait(lock, [&] { return busy_ == 0; });
  body_ = nullptr;
}

ThreadPool& ThreadPool::shared() {
  static ThreadPool pool([] {
    std::lock_guard<std::mutex> lock(configuration);
    // From here on configure refuses, as the pool's thread count is fixed; configuredThreads does
    // not set this, so asking for the count first does no harm.
    made = true;
    return configured > 0 ? configured : machineThreads();
  }());
  return pool;
}

int32_t ThreadPool::configuredThreads() {
  std::lock_guard<std::mutex> lock(configuration);
  return configured > 0 ? configured : machineThreads();
}

bool ThreadPool::configure(int32_t threads) {
  std::lock_guard<std::mutex> lock(configuration);
  if (made || threads < 1 || threads > kMaxThreads) return false;
  configured = threads;
  return true;
}

bool threadCountFromEnvironment(int32_t& threads, String& problem) {
  // Set first, so that the caller has a usable count even when false is returned.
  threads = machineThreads();
  const char* text = getenv("VEXA_THREADS");
  if (!text || !*text) return true;  // set empty: as if not set
  // Digits only: no sign, no blanks, no suffix.
  int64_t value = 0;
  bool digits = true;
  // Once value exceeds kMaxThreads it stops growing, so a long row of digits cannot overflow it;
  // the remaining characters are still checked.
  for (const char* p = text; *p && digits; ++p) {
    if (*p < '0' || *p > '9') digits = false;
    else if (value <= ThreadPool::kMaxThreads) value = value * 10 + (*p - '0');
  }
  if (!digits || value < 1 || value > ThreadPool::kMaxThreads) {
    problem = "VEXA_THREADS must be a whole number of threads from 1 to ";
    problem.AppendNumber(ThreadPool::kMaxThreads);
    problem += ", not '";
    problem += text;
    problem += "'";
    return false;
  }
  threads = static_cast<int32_t>(value);
  return true;
}

}  // namespace vexa
