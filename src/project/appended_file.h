// AppendedFile: an output file that collects the appended contents of the
// features' files of one name. Opened once per run by the project,
// truncated, readable and writable by its owner only.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

class AppendedFile {
public:
  // Opens (creates or empties) path for writing; see isOpen.
  explicit AppendedFile(const String& path);
  ~AppendedFile();
  AppendedFile(const AppendedFile&) = delete;
  AppendedFile& operator=(const AppendedFile&) = delete;

  const String& path() const { return path_; }
  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }

  // Writes text; false when the file is not open or the write falls short.
  bool append(const char* text, uint32_t length);
  void close();
  // Whether the run changed the file. No contents are kept to compare
  // yet, and a file without contents to compare counts as changed.
  bool isChanged() const { return true; }

private:
  String path_;
  int fd_ = -1;
};

}  // namespace vexa
