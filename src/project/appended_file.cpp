// AppendedFile: the output file opened for appended contents.
#include "project/appended_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace vexa {

AppendedFile::AppendedFile(const String& path) : path_(path) {
  fd_ = ::open(path_.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

AppendedFile::~AppendedFile() { close(); }

bool AppendedFile::append(const char* text, uint32_t length) {
  if (fd_ < 0) return false;
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = ::write(fd_, text + done, length - done);
    if (n <= 0) return false;
    done += static_cast<uint32_t>(n);
  }
  return true;
}

void AppendedFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace vexa
