// MemoryFile: a FILE* that writes into memory, for code that prints to a
// stream and tests that read back what it printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vexa {

class MemoryFile {
public:
  MemoryFile() : file_(open_memstream(&buffer_, &size_)) {}
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() {
    if (file_) fclose(file_);
    free(buffer_);
  }

  FILE* file() const { return file_; }
  // Everything written so far.
  std::string text() {
    fflush(file_);
    return std::string(buffer_, size_);
  }

private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* file_;
};

}  // namespace vexa
