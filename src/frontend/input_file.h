// InputFile: an open file the scanner reads from. It reports its size (0
// when unknown, as for pipes) and reads bytes into a buffer. The scanner
// reads a file with a size in one go and any other file byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexa {

class InputFile {
public:
  virtual ~InputFile() = default;
  // The size in bytes; 0 when unknown.
  virtual int64_t size() = 0;
  // Reads up to n bytes; the count read, 0 at the end, -1 on failure.
  virtual int64_t read(char* buffer, size_t n) = 0;
};

// An open descriptor, owned by the caller.
class DescriptorInput : public InputFile {
public:
  DescriptorInput(int fd, int64_t size) : fd_(fd), size_(size) {}
  int64_t size() override { return size_; }
  int64_t read(char* buffer, size_t n) override;

private:
  int fd_;
  int64_t size_;
};

// Bytes in memory, owned by the caller; `knownSize` false makes it behave
// like a stream of unknown size.
class MemoryInput : public InputFile {
public:
  MemoryInput(const char* data, size_t length, bool knownSize = true)
      : data_(data), length_(length), knownSize_(knownSize) {}
  int64_t size() override { return knownSize_ ? static_cast<int64_t>(length_) : 0; }
  int64_t read(char* buffer, size_t n) override;

private:
  const char* data_;
  size_t length_;
  size_t at_ = 0;
  bool knownSize_;
};

}  // namespace vexa
