// SysCall: C library file calls with their failures reported.
#include "diagnostics/sys_call.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_info.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

// Reports the current error of `operation` on `what`; errno is kept for the
// caller.
void reportFailure(MessageStream* ms, const char* operation, const char* what) {
  if (!ms) return;
  // Saved before anything is streamed, because the stdio calls made while printing may change
  // errno. strerror() reads the saved value, and the caller gets it back at the end.
  int error = errno;
  *ms << Severity::fatal << "SysCall::" << operation << "(): " << what << ": " << strerror(error)
      << endm;
  errno = error;
}

// Turns the descriptor into text for the overload above. Sixteen bytes hold the longest 32-bit
// value, "-2147483648", which takes 12 with its terminator.
void reportFailure(MessageStream* ms, const char* operation, int fd) {
  if (!ms) return;
  char number[16];
  snprintf(number, sizeof number, "%d", fd);
  reportFailure(ms, operation, number);
}

}  // namespace

int SysCall::open(const char* path, int flags, int mode, MessageStream* ms) {
  // The converted copy is used for the call and for the report, so a message shows the path with
  // slashes even if the caller passed backslashes.
  String hostPath = withSlashes(path);
  int fd = ::open(hostPath.Text(), flags | O_CLOEXEC, mode);
  if (fd < 0) reportFailure(ms, "open", hostPath.Text());
  return fd;
}

// Unlike read(), this is not repeated after EINTR: the descriptor may already be released, and a
// second close could hit one that another thread has just been given.
int SysCall::close(int fd, MessageStream* ms) {
  int result = ::close(fd);
  if (result != 0) reportFailure(ms, "close", fd);
  return result;
}

// A signal arriving before any data only restarts the call. A short count is returned as it is, so
// a caller that needs all n bytes has to loop.
ssize_t SysCall::read(int fd, void* buffer, size_t n, MessageStream* ms) {
  ssize_t result;
  do {
    result = ::read(fd, buffer, n);
  } while (result < 0 && errno == EINTR);
  if (result < 0) reportFailure(ms, "read", fd);
  return result;
}

int SysCall::chdir(const char* path, MessageStream* ms) {
  String hostPath = withSlashes(path);
  int result = ::chdir(hostPath.Text());
  if (result != 0) reportFailure(ms, "chdir", hostPath.Text());
  return result;
}

String SysCall::getcwd(MessageStream* ms) {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) {
    reportFailure(ms, "getcwd", "");
    return String();
  }
  String result(buffer);
  toSlashes(result);
  return result;
}

int SysCall::fstat(int fd, struct stat* status, MessageStream* ms) {
  int result = ::fstat(fd, status);
  if (result != 0) reportFailure(ms, "fstat", fd);
  return result;
}

int SysCall::stat(const char* path, struct stat* status, MessageStream* ms) {
  String hostPath = withSlashes(path);
  // Cleared so that an old error can't be mistaken for this one. If fileStatus() fails without
  // setting errno, ENOENT is reported.
  errno = 0;
  if (fileStatus(hostPath.Text(), status)) return 0;
  if (errno == 0) errno = ENOENT;
  reportFailure(ms, "stat", hostPath.Text());
  return -1;
}

DIR* SysCall::opendir(const char* path, MessageStream* ms) {
  String hostPath = withSlashes(path);
  DIR* dir = ::opendir(hostPath.Text());
  if (!dir) reportFailure(ms, "opendir", hostPath.Text());
  return dir;
}

// The returned name lies in storage owned by dir and may be overwritten by the next readdir() or
// freed by closedir(), so callers copy it if they keep it.
const char* SysCall::readdir(DIR* dir, MessageStream*) {
  // The end of the entries is no failure, so nothing is reported here.
  if (!dir) return nullptr;
  while (dirent* entry = ::readdir(dir)) {
    const char* n = entry->d_name;
    // Compares character by character so that only the exact names "." and ".." are passed over;
    // ".a" and "..." are returned.
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    return n;
  }
  return nullptr;
}

int SysCall::closedir(DIR* dir, MessageStream* ms) {
  if (!dir) {
    // A null folder is treated like a bad descriptor: the error is set by hand, since no C call is
    // made that would set it, and the report shows -1.
    errno = EBADF;
    reportFailure(ms, "closedir", -1);
    return -1;
  }
  // Fetched before closing, because dir must not be used after closedir(), yet a failure report
  // needs the number.
  int fd = dirfd(dir);
  int result = ::closedir(dir);
  if (result != 0) reportFailure(ms, "closedir", fd);
  return result;
}

}  // namespace vexa
