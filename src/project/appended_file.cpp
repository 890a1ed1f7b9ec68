// AppendedFile: previous contents, appending and the changed rule.
#include "project/appended_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_info.h"
#include "platform/files.h"

namespace vexa {

AppendedFile::AppendedFile(const String& path) : path_(path) {
  // Taken before the open below empties the file.
  FileInfo info;
  if (info.fill(path_.Text()) && info.isRegularFile()) {
    previousTime_ = info.modificationTime;
    if (!readWholeFile(path_.Text(), previousContents_)) previousContents_.Clear();
  }
  fd_ = ::open(path_.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

AppendedFile::~AppendedFile() { close(); }

bool AppendedFile::append(const char* text, uint32_t length) {
  if (!previousContents_.IsEmpty()) newContents_.Append(text, length);
  bool ok = fd_ >= 0;
  uint32_t done = 0;
  while (ok && done < length) {
    ssize_t n = ::write(fd_, text + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<uint32_t>(n);
  }
  if (!ok) writeFailed_ = true;
  return ok;
}

bool AppendedFile::isChanged() {
  if (!changedKnown_) {
    changed_ = writeFailed_ || previousContents_.IsEmpty() || newContents_.IsEmpty() ||
               !previousContents_.Equals(newContents_);
    changedKnown_ = true;
  }
  return changed_;
}

void AppendedFile::close() {
  if (closed_) return;
  closed_ = true;
  bool restore = !isChanged();
  if (fd_ >= 0) {
    // Data that never reached the disk makes the file changed after all.
    if (::close(fd_) != 0) {
      writeFailed_ = true;
      changed_ = true;
      restore = false;
    }
    fd_ = -1;
  }
  if (restore && !previousTime_.isZero()) setWriteTime(path_.Text(), previousTime_);
  previousContents_ = String();
  newContents_ = String();
}

}  // namespace vexa
