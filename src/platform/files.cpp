// Files: whole-file reads and writes, copies and file times.
#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/file_changes.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

constexpr uint32_t kReadPiece = 65535;

bool invalid() {
  errno = EINVAL;
  return false;
}

// Closes fd with errno left as it was, so that it still tells of an
// earlier failure.
void closeKeepingErrno(int fd) {
  int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace

bool writeAllTo(int fd, const char* p, size_t n, const char* path) {
  while (n > 0) {
    if (!fileWriteAllowed(fd, p, n, path)) return false;
    ssize_t written = write(fd, p, n);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

namespace {

// The process's file mode creation mask, read once: reading it means
// setting it, which files written on several threads at once must not do
// each for itself (one would read the 0 another has just set). Nothing in
// vexa changes it.
mode_t processUmask() {
  static const mode_t mask = [] {
    mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return mask;
}

}  // namespace

uint32_t newFileMode(uint32_t mode) { return mode & ~static_cast<uint32_t>(processUmask()) & 07777; }

bool temporaryBeside(const String& target, const char* what, char (&name)[PATH_MAX]) {
  int32_t slash = target.FindLast("/");
  int folderLength = slash >= 0 ? slash + 1 : 0;
  int length = snprintf(name, sizeof name, "%.*s%s%s-XXXXXX", folderLength, target.Text(), kTemporaryMark, what);
  if (length <= 0 || length >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

bool mayReplaceFile(const char* hostPath) {
  struct stat st;
  if (lstat(hostPath, &st) != 0) return true;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return !S_ISREG(st.st_mode) || access(hostPath, W_OK) == 0;
}

namespace {

// A link gets the time itself: a time is never set through a link on a
// file elsewhere.
bool setTimes(const char* path, const timespec times[2]) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  if (!fileChangeAllowed("utime", hostPath.Text())) return false;
  return utimensat(AT_FDCWD, hostPath.Text(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Closes a file written to; a failed close (data that never reached the
// disk) is a failed write.
bool closeWritten(int fd, const char* path) {
  if (!fileChangeAllowed("close", path)) {
    closeKeepingErrno(fd);
    return false;
  }
  return close(fd) == 0;
}

// A new file beside target, ".vexa-<what>-XXXXXX" (its path in
// temporary), for the whole new contents; -1 when it cannot be made.
int openBeside(const String& target, const char* what, char (&temporary)[PATH_MAX]) {
  if (!temporaryBeside(target, what, temporary)) return -1;
  if (!mayReplaceFile(target.Text()) || !fileChangeAllowed("create", target.Text())) return -1;
  return mkostemp(temporary, O_CLOEXEC);
}

// Closes the file made by openBeside and, when everything went well, moves
// it over target; otherwise removes it and target stays as it was.
// The first failure's errno is kept.
bool moveOver(int fd, const char* temporary, const String& target, bool ok) {
  if (ok) {
    if (closeWritten(fd, target.Text()) && fileChangeAllowed("rename", target.Text()) &&
        rename(temporary, target.Text()) == 0)
      return true;
  } else {
    closeKeepingErrno(fd);
  }
  int saved = errno;
  unlink(temporary);
  errno = saved;
  return false;
}

// Reads fd to its end into contents and closes it.
bool readAndClose(int fd, String& contents) {
  String text;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < 0x7fffffff)
    text.Reserve(static_cast<uint32_t>(st.st_size) + 1);
  char piece[kReadPiece];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (text.Length() + static_cast<uint64_t>(n) >= UINT32_MAX) {  // beyond what a String holds
      ok = false;
      errno = EFBIG;
      break;
    }
    text.Append(piece, static_cast<uint32_t>(n));
  }
  closeKeepingErrno(fd);
  if (ok) contents = static_cast<String&&>(text);
  return ok;
}

// Writes the data to a file just opened (fd, -1 when the open failed) and
// closes it; false, errno of the first failure kept, when any step fails.
bool writeAndClose(int fd, const char* data, uint32_t n, const char* path) {
  if (fd < 0) return false;
  if (!writeAllTo(fd, data, n, path)) {
    closeKeepingErrno(fd);
    return false;
  }
  return closeWritten(fd, path);
}

}  // namespace

String failureText(const char* what, int error) {
  String text(what);
  text += ": ";
  text += strerror(error);
  return text;
}

bool readWholeFile(const char* path, String& contents) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  int fd = open(hostPath.Text(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  return readAndClose(fd, contents);
}

bool writeWholeFile(const char* path, const char* data, uint32_t n) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  if (!fileChangeAllowed("create", hostPath.Text())) return false;
  return writeAndClose(open(hostPath.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), data, n,
                       hostPath.Text());
}

bool replaceWholeFile(const char* path, const char* data, uint32_t n, uint32_t mode) {
  String target = withSlashes(path);
  if (target.IsEmpty()) return invalid();
  char temporary[PATH_MAX];
  int out = openBeside(target, "write", temporary);
  if (out < 0) return false;
  // mkstemp makes the file for the owner only; the file gets the mode a
  // file created with open() would have.
  bool ok = writeAllTo(out, data, n, target.Text());
  ok = ok && fileChangeAllowed("chmod", target.Text()) && fchmod(out, newFileMode(mode)) == 0;
  return moveOver(out, temporary, target, ok);
}

bool copyFile(const char* from, const char* to) {
  String source = withSlashes(from);
  String target = withSlashes(to);
  if (source.IsEmpty() || target.IsEmpty()) return invalid();
  int in = open(source.Text(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st;
  bool status = fstat(in, &st) == 0;
  if (!status || !S_ISREG(st.st_mode)) {
    if (status) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    closeKeepingErrno(in);
    return false;
  }
  char temporary[PATH_MAX];
  int out = openBeside(target, "copy", temporary);
  if (out < 0) {
    closeKeepingErrno(in);
    return false;
  }
  bool ok = true;
  char piece[kReadPiece];
  for (;;) {
    ssize_t n = read(in, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!writeAllTo(out, piece, static_cast<size_t>(n), target.Text())) {
      ok = false;
      break;
    }
  }
  closeKeepingErrno(in);
  ok = ok && fileChangeAllowed("chmod", target.Text()) && fchmod(out, st.st_mode & 07777) == 0;
  timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && fileChangeAllowed("utime", target.Text()) && futimens(out, times) == 0;
  return moveOver(out, temporary, target, ok);
}

bool removeFile(const char* path) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  return fileChangeAllowed("remove", hostPath.Text()) && unlink(hostPath.Text()) == 0;
}

bool appendToFile(const char* path, const char* data, uint32_t n) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  if (!fileChangeAllowed("create", hostPath.Text())) return false;
  return writeAndClose(open(hostPath.Text(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666), data,
                       n, hostPath.Text());
}

bool readRegularFile(const char* path, String& contents, FileTime* time) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return invalid();
  // Without following a link and without waiting on a FIFO.
  int fd = open(hostPath.Text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (time) *time = FileTime::fromTimespec(st.st_mtim);
  return readAndClose(fd, contents);
}

bool isTemporaryName(const char* name) {
  // The last mark: the file replaced may hold one in its own name.
  const char* mark = nullptr;
  for (const char* p = strstr(name, kTemporaryMark); p; p = strstr(p + 1, kTemporaryMark)) mark = p;
  if (!mark) return false;
  const char* p = mark + strlen(kTemporaryMark);
  for (const char* what : {"write-", "copy-", "held-"}) {
    size_t length = strlen(what);
    if (strncmp(p, what, length) == 0) return strlen(p + length) == 6;  // mkstemp's six letters
  }
  return false;
}

bool setModificationTime(const char* path, FileTime time, bool alsoAccessTime) {
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  if (alsoAccessTime) times[0] = time.toTimespec();
  times[1] = time.toTimespec();
  return setTimes(path, times);
}

bool setWriteTimeToNow(const char* path) {
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = 0;
  times[1].tv_nsec = UTIME_NOW;
  return setTimes(path, times);
}

}  // namespace vexa
