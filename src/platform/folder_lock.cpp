// FolderLock: an exclusive flock on a file in the folder.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_changes.h"
#include "platform/path_text.h"

namespace vexa {

FolderLock::~FolderLock() { release(); }

bool FolderLock::take(const char* given, void (*onWait)(void* context), void* context) {
  release();
  String path = withSlashes(given);
  if (!fileChangeAllowed("lock", path.Text())) return false;
  // Never through a link: the lock file is vexa's, in this folder.
  int fd = open(path.Text(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  int taken;
  do taken = flock(fd, LOCK_EX | LOCK_NB);
  while (taken != 0 && errno == EINTR);
  if (taken != 0 && errno == EWOULDBLOCK) {
    if (onWait) onWait(context);
    do taken = flock(fd, LOCK_EX);
    while (taken != 0 && errno == EINTR);
  }
  if (taken != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  return true;
}

void FolderLock::release() {
  if (fd_ < 0) return;
  // Closing drops the lock; nothing was written that a failed close loses.
  close(fd_);
  fd_ = -1;
}

}  // namespace vexa
