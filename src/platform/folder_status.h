// FolderStatus: the status of many files, folder by folder. It keeps the
// folder of the last file open and reads each file's status relative to
// it, so that a run over every module file of a feature folder walks the
// folder's path once instead of once per file. The answers are those of
// fileStatus: a shortcut ("*.lnk") is not followed, any other link is.
#pragma once

#include <sys/stat.h>

#include "core/string.h"

namespace vexa {

class FolderStatus {
public:
  FolderStatus() = default;
  ~FolderStatus();
  FolderStatus(const FolderStatus&) = delete;
  FolderStatus& operator=(const FolderStatus&) = delete;

  // The status of the file at path (slashes or backslashes); false when it
  // cannot be read.
  bool status(const char* path, struct stat* status);

private:
  void close();

  String folder_;  // the folder held open, in slashes
  int fd_ = -1;    // -1: none open (or it could not be opened)
};

}  // namespace vexa
