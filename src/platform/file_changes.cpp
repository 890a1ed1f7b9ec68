// File changes: the watcher and the fault hook in front of every change.
#include "platform/file_changes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vexa {

namespace {

struct FaultHook {
  long failAt = 0;  // 0: none
  long killAt = 0;
  long pauseAt = 0;
  const char* resume = nullptr;  // the file whose coming ends the pause
  int error = ENOSPC;
  int traceFd = -1;
  bool traced = false;  // VEXA_FAULT_TRACE set (even when its file could not be opened)
  const char* operation = nullptr;  // VEXA_FAULT_AT counts only these
  const char* pathEnd = nullptr;
  long count = 0;
  long matching = 0;
};

bool endsWith(const char* text, const char* end) {
  size_t n = strlen(text);
  size_t m = strlen(end);
  return n >= m && strcmp(text + n - m, end) == 0;
}

long numberFrom(const char* name) {
  const char* text = getenv(name);
  return text && *text ? strtol(text, nullptr, 10) : 0;
}

FaultHook& hook() {
  static FaultHook* h = [] {
    auto* made = new FaultHook();  // lives for the process
    made->failAt = numberFrom("VEXA_FAULT_AT");
    made->killAt = numberFrom("VEXA_FAULT_KILL");
    made->pauseAt = numberFrom("VEXA_FAULT_PAUSE");
    made->resume = getenv("VEXA_FAULT_RESUME");
    if (long e = numberFrom("VEXA_FAULT_ERRNO")) made->error = static_cast<int>(e);
    made->operation = getenv("VEXA_FAULT_OP");
    made->pathEnd = getenv("VEXA_FAULT_PATH");
    if (const char* trace = getenv("VEXA_FAULT_TRACE")) {
      made->traced = true;
      made->traceFd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    return made;
  }();
  return *h;
}

// Changes may come from several threads: the watcher and the counts are
// asked in turn. The watcher's own changes come back on its thread.
std::recursive_mutex& gate() {
  static std::recursive_mutex* m = new std::recursive_mutex();  // lives for the process
  return *m;
}

std::atomic<uint64_t> changeCount{0};

FileChangeWatcher watcher = nullptr;
void* watcherContext = nullptr;
thread_local bool watching = false;  // the watcher's own changes pass unasked

void trace(FaultHook& h, const char* operation, const char* path) {
  if (h.traceFd < 0) return;
  char line[4200];
  int n = snprintf(line, sizeof line, "%ld %s %s\n", h.count, operation, path ? path : "");
  if (n > 0) (void)!write(h.traceFd, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
}

void waitForResume(const FaultHook& h) {
  if (!h.resume) return;
  while (access(h.resume, F_OK) != 0) usleep(10000);
}

// The fault hook's decision for one change; kills at the kill point.
bool hookAllows(const char* operation, const char* path, int fd, const char* data, size_t n) {
  FaultHook& h = hook();
  ++h.count;
  trace(h, operation, path);
  if (h.count == h.pauseAt) waitForResume(h);
  if (h.count == h.killAt) {
    if (fd >= 0 && n > 1) (void)!write(fd, data, n / 2);
    raise(SIGKILL);
    _exit(137);
  }
  bool matches = (!h.operation || strcmp(h.operation, operation) == 0) &&
                 (!h.pathEnd || (path && endsWith(path, h.pathEnd)));
  if (matches) ++h.matching;
  if (matches && h.matching == h.failAt) {
    errno = h.error;
    return false;
  }
  return true;
}

bool watcherAllows(const char* path) {
  if (!watcher || watching) return true;
  watching = true;
  bool ok = watcher(path, watcherContext);
  watching = false;
  return ok;
}

}  // namespace

void watchFileChanges(FileChangeWatcher w, void* context) {
  std::lock_guard<std::recursive_mutex> lock(gate());
  watcher = w;
  watcherContext = context;
}

void unwatchFileChanges(void* context) {
  std::lock_guard<std::recursive_mutex> lock(gate());
  if (watcherContext == context) watchFileChanges(nullptr, nullptr);
}

bool fileChangeAllowed(const char* operation, const char* path) {
  noteFileChange();
  std::lock_guard<std::recursive_mutex> lock(gate());
  return watcherAllows(path) && hookAllows(operation, path, -1, nullptr, 0);
}

bool fileChangesCounted() {
  const FaultHook& h = hook();
  return h.failAt != 0 || h.killAt != 0 || h.pauseAt != 0 || h.traced;
}

bool folderCreationAllowed(const char* path) {
  noteFileChange();
  std::lock_guard<std::recursive_mutex> lock(gate());
  return hookAllows("mkdir", path, -1, nullptr, 0);
}

bool fileWriteAllowed(int fd, const char* data, size_t n, const char* path) {
  noteFileChange();
  std::lock_guard<std::recursive_mutex> lock(gate());
  return watcherAllows(path) && hookAllows("write", path, fd, data, n);
}

uint64_t fileChangeCount() { return changeCount.load(std::memory_order_acquire); }

void noteFileChange() { changeCount.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace vexa
