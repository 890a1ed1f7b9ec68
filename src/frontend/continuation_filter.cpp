// ContinuationFilter: continuation skipping, reading past the window, and
// accepting tokens.
#include "frontend/continuation_filter.h"

#include <cstring>

namespace vexa {

void ContinuationFilter::reset() {
  source_->reset();
  lines_->reset();
  base_ = source_->tokenStart();
  filled_ = source_->filled();
  extendable_ = source_->canExtend();
  length_ = 0;
  consumed_ = 0;
  offsets_.Resize(0);
  lineStart_ = true;
  rawToken_ = false;
  failed_ = source_->status() == CharSource::kError;
  clear_ = 0;
  if (!extendable_) findClear();
}

void ContinuationFilter::findClear() {
  // Called at the start and whenever the token start has reached the
  // continuation found last, so over a whole input each byte is searched
  // about once.
  const char* end = base_ + filled_;
  const char* p = base_;
  while (p < end) {
    const void* hit = memchr(p, '\\', static_cast<size_t>(end - p));
    if (hit == nullptr) break;
    p = static_cast<const char*>(hit);
    if ((p + 1 < end && p[1] == '\n') ||
        (p + 2 < end && p[1] == '\r' && p[2] == '\n')) {
      clear_ = static_cast<uint32_t>(p - base_);
      return;
    }
    ++p;
  }
  clear_ = filled_;
}

bool ContinuationFilter::more(uint32_t need) {
  if (failed_) return false;
  int status = source_->extend(need);
  base_ = source_->tokenStart();
  filled_ = source_->filled();
  if (status == CharSource::kError) failed_ = true;
  return status == CharSource::kMore;
}

int ContinuationFilter::peekSlow() {
  if (!extendable_ || !more(length_ + 1)) return -1;
  return static_cast<unsigned char>(base_[length_]);
}

bool ContinuationFilter::skipContinuations() {
  bool skipped = false;
  while (byteAt(length_) == '\\') {
    uint32_t size;
    int after = byteAt(length_ + 1);
    if (after == '\n') {
      size = 2;
    } else if (after == '\r' && byteAt(length_ + 2) == '\n') {
      size = 3;
    } else {
      break;
    }
    if (offsets_.IsEmpty() || length_ > offsets_.Last()) offsets_.Append(length_);
    length_ += size;
    skipped = true;
  }
  return skipped;
}

void ContinuationFilter::acceptSlow(uint32_t n) {
  // A line feed of the token's own (not one taken out with a continuation)
  // puts the next token at a line start.
  uint32_t continuationsInside = 0;
  for (uint32_t offset : offsets_) {
    if (offset < n) ++continuationsInside;
  }
  int32_t lineBefore = lines_->line;
  lines_->count(base_, n);
  lineStart_ = static_cast<uint32_t>(lines_->line - lineBefore) > continuationsInside && !rawToken_;
  rawToken_ = false;
  source_->accept(n);
  consumed_ += n;
  if (extendable_) {
    base_ = source_->tokenStart();
    filled_ = source_->filled();
  } else {
    // A buffer holds the whole input: the window just moves on.
    base_ += n;
    filled_ -= n;
    advanceClear(n);
  }
  length_ = 0;
  offsets_.Resize(0);
}

}  // namespace vexa
