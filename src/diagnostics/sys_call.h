// SysCall: thin wrappers of the C library's file calls that report their
// failures. Given a MessageStream, a failing call reports at severity fatal
//   "SysCall::open(): <path>: No such file or directory"
// (a descriptor's number in place of the path); without one it reports
// nothing. Paths may hold backslashes. Results are those of the C calls.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "core/string.h"
#include "diagnostics/message_stream.h"

namespace vexa {

class SysCall {
public:
  // The descriptor, or -1. Descriptors are not inherited by child processes.
  static int open(const char* path, int flags, int mode = 0, MessageStream* ms = nullptr);
  static int close(int fd, MessageStream* ms = nullptr);
  // The number of bytes read, 0 at the end, -1 on failure.
  static ssize_t read(int fd, void* buffer, size_t n, MessageStream* ms = nullptr);
  static int chdir(const char* path, MessageStream* ms = nullptr);
  // The current directory in slashes; empty on failure.
  static String getcwd(MessageStream* ms = nullptr);
  static int fstat(int fd, struct stat* status, MessageStream* ms = nullptr);
  // The status of a path; a shortcut ("*.lnk") is looked at as itself.
  static int stat(const char* path, struct stat* status, MessageStream* ms = nullptr);
  // Starts listing a folder; null on failure.
  static DIR* opendir(const char* path, MessageStream* ms = nullptr);
  // The next entry's name, passing over "." and ".."; null when the
  // entries run out. The first entry is returned like all later ones.
  static const char* readdir(DIR* dir, MessageStream* ms = nullptr);
  static int closedir(DIR* dir, MessageStream* ms = nullptr);
};

}  // namespace vexa
