// FileInfo and file status: size, mode and the times of a path. A shortcut
// (a symbolic link named "*.lnk") is looked at as itself, never as its
// target; every other symbolic link is followed.
#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

struct FileInfo {
  int64_t size = 0;
  uint32_t mode = 0;  // st_mode
  // The status times; `.seconds` where seconds are printed or compared
  // coarsely.
  FileTime accessTime;
  FileTime modificationTime;
  FileTime changeTime;
  // The file's own creation, last access and last write times; zero when
  // the file cannot be opened for reading. The creation time is zero where
  // the file system does not keep one.
  FileTime creationTime;
  FileTime lastAccessTime;
  FileTime lastWriteTime;

  // Fills the record from the status of `path`; false (record untouched)
  // when the status cannot be read.
  bool fill(const char* path);

  bool isFolder() const { return S_ISDIR(mode); }
  bool isRegularFile() const { return S_ISREG(mode); }
  bool isSymbolicLink() const { return S_ISLNK(mode); }
};

// The host's status of a path; false for a missing file.
bool fileStatus(const char* path, struct stat* status);
// True when the status of `path` can be read.
bool fileExists(const char* path);

}  // namespace vexa
