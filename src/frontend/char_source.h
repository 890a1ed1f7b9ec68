// CharSource: the bottom of the scanner's input stack. A source keeps the
// bytes from the start of the current token onward in memory (its window);
// the layers above read from the window, ask for more when they reach its
// end, and accept a token's bytes when the token is made.
//
// BufferSource holds a whole file (read in one go, or bytes the caller
// owns). StreamSource is for files of unknown size: it reads one byte at a
// time into a window of 1024 bytes, so one token may not be longer than
// the window.
//
// Both give the layers above the text as editors mean it: a UTF-8
// byte-order mark at the very start is skipped, and a lone "\r" (a line
// end of old Mac files) is delivered as "\n"; "\r\n" stays as it is.
#pragma once

#include <cstdint>

#include "frontend/input_file.h"

namespace vexa {

class CharSource {
public:
  enum Status : int { kEnd = 0, kError = 1, kMore = 2 };

  virtual ~CharSource() = default;
  // Back to the beginning of the input.
  virtual void reset() = 0;
  // The first byte of the current token and the number of bytes from there
  // that are in memory.
  virtual const char* tokenStart() const = 0;
  virtual uint32_t filled() const = 0;
  // Tries to have at least `need` bytes from the token start in memory:
  // kMore when they are, kEnd when the input ends first, kError on a read
  // failure or a full window.
  virtual int extend(uint32_t need) = 0;
  // The token start moves n bytes forward.
  virtual void accept(uint32_t n) = 0;
  // At the token start: kMore when input remains, kEnd, or kError.
  virtual int status() = 0;
  // True when the window can grow (the layers above must then ask).
  virtual bool canExtend() const = 0;
};

class BufferSource : public CharSource {
public:
  BufferSource() = default;
  // Bytes owned by the caller (copied only when they hold a lone "\r").
  BufferSource(const char* data, uint32_t size);
  ~BufferSource() override;
  BufferSource(const BufferSource&) = delete;
  BufferSource& operator=(const BufferSource&) = delete;

  enum LoadResult { kLoaded, kShortRead, kOutOfMemory };
  // Reads the whole file into memory the source owns. The memory of an
  // earlier load is used again when it is large enough: a scanner loads
  // file after file, and fresh memory for each would have to be handed out
  // and cleared by the kernel every time. On failure the source stays in
  // error status.
  LoadResult load(InputFile& file, int64_t size);

  void reset() override { at_ = 0; }
  const char* tokenStart() const override { return data_ + at_; }
  uint32_t filled() const override { return size_ - at_; }
  int extend(uint32_t need) override;
  void accept(uint32_t n) override { at_ += n; }
  int status() override;
  bool canExtend() const override { return false; }

private:
  // Skips a byte-order mark and turns lone "\r" into "\n" in owned_.
  void prepareOwned();

  const char* data_ = "";
  char* owned_ = nullptr;
  uint32_t capacity_ = 0;  // of owned_
  uint32_t size_ = 0;
  uint32_t at_ = 0;
  bool failed_ = false;
};

class StreamSource : public CharSource {
public:
  static constexpr uint32_t kWindowSize = 1024;

  explicit StreamSource(InputFile& file) : file_(file) {}

  void reset() override;
  const char* tokenStart() const override { return window_; }
  uint32_t filled() const override { return filled_; }
  int extend(uint32_t need) override;
  void accept(uint32_t n) override;
  int status() override;
  bool canExtend() const override { return true; }

private:
  // The next byte of the file, a lone "\r" given as "\n": 1, or 0 at the
  // end, -1 on failure.
  int64_t readByte(char* out);

  InputFile& file_;
  char window_[kWindowSize];
  uint32_t filled_ = 0;
  int last_ = kMore;  // result of the last read
  // The byte read after a "\r" to see whether "\n" follows, with the
  // result of that read; none when aheadResult_ is 2.
  char ahead_ = 0;
  int64_t aheadResult_ = 2;
};

}  // namespace vexa
