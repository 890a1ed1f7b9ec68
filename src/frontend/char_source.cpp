// CharSource: the whole-file buffer and the byte-by-byte stream window.
#include "frontend/char_source.h"

#include <cstdlib>
#include <cstring>

#include "core/out_of_memory.h"

namespace vexa {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool startsWithByteOrderMark(const char* data, uint32_t size) {
  return size >= 3 && memcmp(data, kByteOrderMark, 3) == 0;
}

// Moves the start of the text past a byte-order mark, if it has one.
void skipByteOrderMark(const char*& data, uint32_t& size) {
  if (!startsWithByteOrderMark(data, size)) return;
  data += 3;
  size -= 3;
}

// The first "\r" that no "\n" follows, or null.
const char* findLoneReturn(const char* data, uint32_t size) {
  const char* end = data + size;
  for (const char* p = data; p < end; ++p) {
    p = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(end - p)));
    if (!p) return nullptr;
    if (p + 1 == end || p[1] != '\n') return p;
  }
  return nullptr;
}

void replaceLoneReturns(char* data, uint32_t size) {
  char* end = data + size;
  for (char* p = const_cast<char*>(findLoneReturn(data, size)); p; ) {
    *p = '\n';
    ++p;
    p = const_cast<char*>(findLoneReturn(p, static_cast<uint32_t>(end - p)));
  }
}

}  // namespace

BufferSource::BufferSource(const char* data, uint32_t size) : data_(data), size_(size) {
  skipByteOrderMark(data_, size_);
  if (!findLoneReturn(data_, size_)) return;
  owned_ = static_cast<char*>(malloc(size_));
  if (!owned_) {
    failed_ = true;  // reported as an input error by the scan
    return;
  }
  capacity_ = size_;
  memcpy(owned_, data_, size_);
  replaceLoneReturns(owned_, size_);
  data_ = owned_;
}

BufferSource::~BufferSource() { free(owned_); }

void BufferSource::prepareOwned() {
  replaceLoneReturns(owned_, size_);
  skipByteOrderMark(data_, size_);
}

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
    if (!owned_) outOfMemory();  // names the file being read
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
  prepareOwned();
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
  extend(3);
  if (startsWithByteOrderMark(window_, filled_)) accept(3);
  if (filled_ == 0) extend(1);
}

int64_t StreamSource::readByte(char* out) {
  int64_t r;
  if (aheadResult_ != 2) {
    r = aheadResult_;
    *out = ahead_;
    aheadResult_ = 2;
  } else {
    r = file_.read(out, 1);
  }
  if (r != 1 || *out != '\r') return r;
  aheadResult_ = file_.read(&ahead_, 1);
  if (aheadResult_ != 1 || ahead_ != '\n') *out = '\n';
  return 1;
}

int StreamSource::extend(uint32_t need) {
  while (filled_ < need) {
    if (last_ != kMore) return last_;
    if (filled_ == kWindowSize) return kError;  // the token fills the window
    int64_t r = readByte(window_ + filled_);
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
