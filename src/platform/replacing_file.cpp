// ReplacingFile: a file written over a run into a temporary beside its
// target and moved over the target at the end.
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_changes.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

constexpr const char* kHeldKind = "held";
constexpr const char* kWriteMark = "write-";  // in the names earlier runs gave

// The folder a target lies in, for listing it.
String folderToList(const String& target) {
  if (target.FindLast("/") < 0) return String(".");
  String folder = folderOf(target.Text());
  return folder.IsEmpty() ? String("/") : folder;
}

// What the temporaries of target were called by earlier runs, up to their
// six letters.
String earlierPrefix(const String& target) {
  String prefix = fileNameOf(target.Text());
  prefix += kTemporaryMark;
  prefix += kWriteMark;
  return prefix;
}

// What the temporaries are called, up to their six letters.
String heldPrefix() {
  String prefix(kTemporaryMark);
  prefix += kHeldKind;
  prefix += "-";
  return prefix;
}

bool sameFile(int fd, const char* path) {
  struct stat open, named;
  return fstat(fd, &open) == 0 && lstat(path, &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

void removeDeadTemporariesOf(const char* given) {
  String target = withSlashes(given);
  if (target.IsEmpty()) return;
  String folder = folderToList(target);
  String earlier = earlierPrefix(target);
  String held = heldPrefix();
  auto isOne = [](const String& name, const String& prefix) {
    return name.StartsWith(prefix.Text()) && name.Length() == prefix.Length() + 6;
  };
  for (const String& name : listFolder(folder.Text())) {
    if (!(isOne(name, held) || isOne(name, earlier)) || !isTemporaryName(name.Text())) continue;
    String path = joined(folder, "/", name);
    int fd = ::open(path.Text(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status;
    // A temporary whose writer lives is locked; a dead writer's lock went
    // with it. The name is checked to still be the file locked.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        sameFile(fd, path.Text()))
      removeFile(path.Text());  // one left behind is tried again next time
    close(fd);
  }
}

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::open(const char* path) {
  abandon();
  target_ = withSlashes(path);
  error_ = 0;
  pending_.Clear();
  if (target_.IsEmpty()) {
    errno = EINVAL;
    return false;
  }
  // Never in place of a folder, nor of a file that could not be written
  // in place.
  if (!mayReplaceFile(target_.Text())) return false;
  removeDeadTemporariesOf(target_.Text());
  for (int attempt = 0; attempt < 8; ++attempt) {
    char name[PATH_MAX];
    if (!temporaryBeside(target_, kHeldKind, name)) return false;
    int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) return false;
    // Locked for as long as this process lives. A cleaner may have taken
    // the file between its making and the lock: then it is gone, and
    // another is made. mkstemp makes it for the owner only; it gets the
    // mode any new file gets.
    if (flock(fd, LOCK_EX) == 0 && sameFile(fd, name)) {
      if (fchmod(fd, newFileMode()) != 0) {
        int saved = errno;
        unlink(name);
        close(fd);
        errno = saved;
        return false;
      }
      fd_ = fd;
      temporary_ = String(name);
      return true;
    }
    int saved = errno;
    close(fd);
    errno = saved;
  }
  errno = EAGAIN;
  return false;
}

void ReplacingFile::fail() {
  if (error_ == 0) error_ = errno ? errno : EIO;
  pending_.Clear();
}

bool ReplacingFile::flush() {
  if (error_ == 0 && !writeAllTo(fd_, pending_.Text(), pending_.Length(), target_.Text())) fail();
  pending_.Clear();
  return error_ == 0;
}

bool ReplacingFile::write(const char* data, size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (error_ != 0) {
    errno = error_;
    return false;
  }
  if (n == 0) return true;
  pending_.Append(data, static_cast<uint32_t>(n));
  if (pending_.Length() >= kPiece) return flush();
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  flush();
  // The name is moved while the file is still open and locked, so that no
  // cleaner takes it between the close and the rename.
  if (error_ == 0 && !fileChangeAllowed("close", target_.Text())) fail();
  if (error_ == 0 && !(fileChangeAllowed("rename", target_.Text()) && rename(temporary_.Text(), target_.Text()) == 0))
    fail();
  if (error_ != 0) {
    int saved = error_;
    abandon();
    errno = saved;
    return false;
  }
  int fd = fd_;
  fd_ = -1;
  temporary_.Clear();
  if (close(fd) != 0) {  // bytes that never reached the disk
    error_ = errno;
    return false;
  }
  return true;
}

void ReplacingFile::abandon() {
  if (fd_ < 0) return;
  int saved = errno;
  unlink(temporary_.Text());
  close(fd_);
  fd_ = -1;
  temporary_.Clear();
  pending_.Clear();
  errno = saved;
}

}  // namespace vexa
