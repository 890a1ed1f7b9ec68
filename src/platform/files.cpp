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

#include "platform/path_text.h"

namespace vexa {

namespace {

constexpr uint32_t kReadPiece = 65535;

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t written = write(fd, p, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

bool setTimes(const char* path, const timespec times[2]) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return false;
  int flags = isShortcutName(hostPath.Text()) ? AT_SYMLINK_NOFOLLOW : 0;
  return utimensat(AT_FDCWD, hostPath.Text(), times, flags) == 0;
}

// A new file beside target, "<target>.vexa-<what>-XXXXXX" (its name in
// temporary), for the whole new contents; -1 when it cannot be made.
int openBeside(const String& target, const char* what, char (&temporary)[PATH_MAX]) {
  int length = snprintf(temporary, sizeof temporary, "%s.vexa-%s-XXXXXX", target.Text(), what);
  return length > 0 && length < PATH_MAX ? mkstemp(temporary) : -1;
}

// Closes the file made by openBeside and, when everything went well, moves
// it over target; otherwise removes it and target stays as it was.
bool moveOver(int fd, const char* temporary, const String& target, bool ok) {
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary, target.Text()) == 0;
  if (!ok) unlink(temporary);
  return ok;
}

}  // namespace

bool readWholeFile(const char* path, String& contents) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return false;
  int fd = open(hostPath.Text(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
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
      break;
    }
    text.Append(piece, static_cast<uint32_t>(n));
  }
  close(fd);
  if (ok) contents = static_cast<String&&>(text);
  return ok;
}

bool writeWholeFile(const char* path, const char* data, uint32_t n) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return false;
  int fd = open(hostPath.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data, n);
  return close(fd) == 0 && ok;
}

bool replaceWholeFile(const char* path, const char* data, uint32_t n, uint32_t mode) {
  String target = withSlashes(path);
  if (target.IsEmpty()) return false;
  char temporary[PATH_MAX];
  int out = openBeside(target, "write", temporary);
  if (out < 0) return false;
  // mkstemp makes the file for the owner only; the file gets the mode a
  // file created with open() would have.
  mode_t mask = umask(0);
  umask(mask);
  bool ok = writeAll(out, data, n);
  ok = fchmod(out, static_cast<mode_t>(mode) & ~mask) == 0 && ok;
  return moveOver(out, temporary, target, ok);
}

bool copyFile(const char* from, const char* to) {
  String source = withSlashes(from);
  String target = withSlashes(to);
  if (source.IsEmpty() || target.IsEmpty()) return false;
  int in = open(source.Text(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return false;
  }
  char temporary[PATH_MAX];
  int out = openBeside(target, "copy", temporary);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char piece[kReadPiece];
  for (;;) {
    ssize_t n = read(in, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!writeAll(out, piece, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  close(in);
  ok = fchmod(out, st.st_mode & 07777) == 0 && ok;
  timespec times[2] = {st.st_atim, st.st_mtim};
  ok = futimens(out, times) == 0 && ok;
  return moveOver(out, temporary, target, ok);
}

bool removeFile(const char* path) {
  String hostPath = withSlashes(path);
  return !hostPath.IsEmpty() && unlink(hostPath.Text()) == 0;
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
