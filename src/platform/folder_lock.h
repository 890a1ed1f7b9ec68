// FolderLock: one writer of a folder at a time. The lock is an exclusive
// flock on a file of vexa's own in the folder, held until the lock is
// released or the process ends (the system drops it when the process dies,
// so a run that was killed never keeps others waiting). The file itself is
// left in place: removing it would let a run that waits on the old file and
// one that makes a new one both go ahead.
#pragma once

#include "core/string.h"

namespace vexa {

class FolderLock {
public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the file at path (slashes), made when it is not
  // there, never through a link; the taking passes the gate of file
  // changes first (operation "lock"). When another process holds it,
  // onWait is called once and the call waits until the lock is free. False,
  // errno set, tells why (the file could not be made or opened, or the
  // lock could not be taken for a reason other than being held).
  bool take(const char* path, void (*onWait)(void* context), void* context);
  void release();

private:
  int fd_ = -1;
};

}  // namespace vexa
