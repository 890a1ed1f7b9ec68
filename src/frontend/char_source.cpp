// CharSource: the whole-file buffer and the byte-by-byte stream window.
#include "frontend/char_source.h"

#include <cstdlib>
#include <cstring>

namespace vexa {

BufferSource::~BufferSource() { free(owned_); }

BufferSource::LoadResult BufferSource::load(InputFile& file, int64_t size) {
  data_ = "";
  size_ = 0;
  at_ = 0;
  failed_ = true;
  // Token lengths and offsets are 32-bit; a larger file cannot be held.
  if (size <= 0 || size > static_cast<int64_t>(UINT32_MAX)) return kOutOfMemory;
  if (static_cast<uint64_t>(size) > capacity_) {
    free(owned_);
    capacity_ = 0;
    owned_ = static_cast<char*>(malloc(static_cast<size_t>(size)));
    if (!owned_) return kOutOfMemory;
    capacity_ = static_cast<uint32_t>(size);
  }
  // One read normally brings the whole file; the loop only covers reads the
  // host splits.
  int64_t got = 0;
  while (got < size) {
    int64_t r = file.read(owned_ + got, static_cast<size_t>(size - got));
    if (r <= 0) break;
    got += r;
  }
  if (got != size) return kShortRead;
  data_ = owned_;
  size_ = static_cast<uint32_t>(size);
  failed_ = false;
  return kLoaded;
}

int BufferSource::extend(uint32_t need) {
  if (failed_) return kError;
  return need <= size_ - at_ ? kMore : kEnd;
}

int BufferSource::status() {
  if (failed_) return kError;
  return at_ < size_ ? kMore : kEnd;
}

void StreamSource::reset() {
  filled_ = 0;
  last_ = kMore;
  extend(1);
}

int StreamSource::extend(uint32_t need) {
  while (filled_ < need) {
    if (last_ != kMore) return last_;
    if (filled_ == kWindowSize) return kError;  // the token fills the window
    int64_t r = file_.read(window_ + filled_, 1);
    if (r == 1) {
      ++filled_;
    } else {
      last_ = r == 0 ? kEnd : kError;
      return last_;
    }
  }
  return kMore;
}

void StreamSource::accept(uint32_t n) {
  if (n > filled_) n = filled_;
  memmove(window_, window_ + n, filled_ - n);
  filled_ -= n;
}

int StreamSource::status() {
  if (filled_ > 0) return kMore;
  return extend(1);
}

}  // namespace vexa
