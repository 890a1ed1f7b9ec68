// String: growth, appending, queries and in-place edits.
#include "core/string.h"

#include "core/check.h"
#include "core/out_of_memory.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexa {

namespace {
// The one shared empty buffer; never written, never freed.
char sharedEmpty[1] = {0};
}

// Capacity 0 marks a text that still points at sharedEmpty; the destructor, Clear, Reserve and
// move assignment rely on it to know that there is no block to free or write. Otherwise capacity_
// counts the terminating zero too.
String::String() : buffer_(sharedEmpty), capacity_(0), growthStep_(kDefaultGrowthStep), length_(0) {}

String::String(const char* s) : String() {
  if (s) Append(s, static_cast<uint32_t>(strlen(s)));
}

// Takes at most n bytes and stops at an earlier zero, so the span needs no terminator.
String::String(const char* s, uint32_t n) : String() {
  if (!s) return;
  uint32_t len = static_cast<uint32_t>(strnlen(s, n));
  Append(s, len);
}

// Copies by length, so zeros inside the text survive. The copy gets its own block and the default
// growth step.
String::String(const String& other) : String() {
  Append(other.buffer_, other.length_);
}

String::String(String&& other) noexcept
    : buffer_(other.buffer_), capacity_(other.capacity_), growthStep_(other.growthStep_),
      length_(other.length_) {
  // The source goes back to the shared empty buffer, so its destructor frees nothing and it can be
  // used again.
  other.buffer_ = sharedEmpty;
  other.capacity_ = 0;
  other.length_ = 0;
}

String::~String() {
  if (capacity_ != 0) free(buffer_);
}

String& String::operator=(const String& other) {
  if (this != &other) Assign(other.buffer_, other.length_);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this == &other) return *this;
  if (capacity_ != 0) free(buffer_);
  buffer_ = other.buffer_;
  capacity_ = other.capacity_;
  length_ = other.length_;
  other.buffer_ = sharedEmpty;
  other.capacity_ = 0;
  other.length_ = 0;
  return *this;
}

// Makes room for needed bytes, terminator included, and never shrinks. From capacity 64, a need of
// 65 gives 128; from 4096, a need of 4097 gives 6144, since half the capacity beats the fixed
// step.
void String::Reserve(uint32_t needed) {
  if (needed <= capacity_) return;
  uint32_t grow = needed - capacity_;
  if (grow < static_cast<uint32_t>(growthStep_)) grow = growthStep_;
  // A long text built by appending (a generated file, a log) grows by half
  // its capacity, so that building it costs linear time. Short texts keep
  // the fixed step, whose capacities callers and tests see.
  if (capacity_ >= kGeometricFrom && grow < capacity_ / 2) grow = capacity_ / 2;
  VEXA_CHECK(grow <= UINT32_MAX - capacity_);  // a text of 4 GB or more
  uint32_t newCapacity = capacity_ + grow;
  char* block = static_cast<char*>(malloc(newCapacity));
  if (!block) outOfMemory();
  // The extra byte carries the terminator over; for a first block it comes from sharedEmpty.
  memcpy(block, buffer_, length_ + 1);
  if (capacity_ != 0) free(buffer_);
  buffer_ = block;
  capacity_ = newCapacity;
}

void String::Assign(const char* p, uint32_t n) {
  if (!p || n == 0) {
    Clear();
    return;
  }
  // Reserve could free the block p points into, and memcpy must not overlap, so the bytes are
  // copied out first.
  if (p >= buffer_ && p < buffer_ + length_) {  // assigning from our own bytes
    String copy(p, n);
    *this = static_cast<String&&>(copy);
    return;
  }
  Reserve(n + 1);
  memcpy(buffer_, p, n);
  buffer_[n] = 0;
  length_ = n;
}

void String::Assign(const char* s) {
  if (!s) {
    Clear();
    return;
  }
  Assign(s, static_cast<uint32_t>(strlen(s)));
}

void String::Clear() {
  // The shared empty buffer must not be written. A text with its own block keeps it for reuse.
  if (capacity_ == 0) return;
  length_ = 0;
  buffer_[0] = 0;
}

void String::Append(const char* p, uint32_t n) {
  if (n == 0) return;
  // Growing would free the source bytes, so a piece of this text is appended through a copy, whose
  // separate buffer takes the plain path below.
  if (p >= buffer_ && p < buffer_ + capacity_ && capacity_ != 0) {
    String copy(p, n);
    Append(copy.buffer_, copy.length_);
    return;
  }
  Reserve(length_ + n + 1);
  memcpy(buffer_ + length_, p, n);
  length_ += n;
  buffer_[length_] = 0;
}

uint32_t String::Append(const char* s) {
  if (s) Append(s, static_cast<uint32_t>(strlen(s)));
  return length_;
}

void String::AppendNumber(uint64_t v) {
  char digits[24];
  int n = 0;
  // Digits come out lowest first: 407 gives 7, 0, 4 and is then reversed. Testing at the end lets
  // 0 still print one digit.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  char out[24];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  Append(out, n);
}

void String::AppendNumber(int64_t v) {
  if (v < 0) {
    Append("-", 1);
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed form.
    AppendNumber(static_cast<uint64_t>(0) - static_cast<uint64_t>(v));
  } else {
    AppendNumber(static_cast<uint64_t>(v));
  }
}

void String::AppendNumber(uint32_t v) { AppendNumber(static_cast<uint64_t>(v)); }
void String::AppendNumber(int32_t v) { AppendNumber(static_cast<int64_t>(v)); }

String String::Concat(char c) const {
  String result(*this);
  result.Append(&c, 1);
  return result;
}

// Replaces the text. The result is built apart from it, so arguments may point into the current
// text.
void String::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs one of its own.
  va_copy(copy, args);
  int needed = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) needed = 0;
  String result;
  result.Reserve(static_cast<uint32_t>(needed) + 1);
  vsnprintf(result.buffer_, static_cast<size_t>(needed) + 1, format, args);
  result.length_ = static_cast<uint32_t>(needed);
  va_end(args);
  *this = static_cast<String&&>(result);
}

void String::AppendElement(const char* tag, const char* attributes, const char* content) {
  Append("<");
  Append(tag);
  // The space is written even without attributes: tag "b" with content "x" gives "<b >x</b>".
  Append(" ");
  Append(attributes);
  Append(">");
  Append(content);
  Append("</");
  Append(tag);
  Append(">");
}

bool String::Equals(const char* s) const {
  if (!s) return length_ == 0;
  return SpanEquals(buffer_, length_, s, static_cast<uint32_t>(strlen(s)));
}

bool String::Equals(const char* p, uint32_t n) const {
  return SpanEquals(buffer_, length_, p, n);
}

bool String::StartsWith(const char* s) const {
  uint32_t n = static_cast<uint32_t>(strlen(s));
  return length_ >= n && memcmp(buffer_, s, n) == 0;
}

bool String::EndsWith(const char* s) const {
  uint32_t n = static_cast<uint32_t>(strlen(s));
  // The length test comes first and keeps the start of the comparison inside the buffer.
  return length_ >= n && memcmp(buffer_ + length_ - n, s, n) == 0;
}

int32_t String::FindLast(const char* s) const {
  if (!s || !*s) return -1;
  int32_t n = static_cast<int32_t>(strlen(s));
  // Tries each end position from the right, comparing backwards. For "::" in "a::b::c" the match
  // ends at 5, so 4 is returned.
  for (int32_t end = static_cast<int32_t>(length_) - 1; end >= n - 1; --end) {
    int32_t k = 0;
    while (k < n && buffer_[end - k] == s[n - 1 - k]) ++k;
    if (k == n) return end - n + 1;
  }
  return -1;
}

// The loop tests for the terminator first, because strchr would find it in any set and run on past
// the end. The result points into the buffer, so an edit can invalidate it.
const char* String::SkipChars(const char* set) const {
  const char* p = buffer_;
  while (*p && strchr(set, *p)) ++p;
  return p;
}

String String::Left(uint32_t n) const {
  if (n >= length_) return *this;
  String result;
  result.Append(buffer_, n);
  return result;
}

String String::Right(uint32_t n) const {
  if (n >= length_) return *this;
  String result;
  result.Append(buffer_ + length_ - n, n);
  return result;
}

String String::Mid(uint32_t from) const {
  if (from >= length_) return String();
  return Right(length_ - from);
}

// Matches are taken left to right without overlap and replacements are not searched again: "aa" to
// "b" turns "aaa" into "ba". A null replacement deletes the matches.
void String::ReplaceAll(const char* find, const char* replacement) {
  if (length_ == 0 || !find || !*find) return;
  uint32_t findLength = static_cast<uint32_t>(strlen(find));
  uint32_t replacementLength = replacement ? static_cast<uint32_t>(strlen(replacement)) : 0;
  String result;
  const char* rest = buffer_;
  const char* end = buffer_ + length_;
  while (rest < end) {
    const char* hit = static_cast<const char*>(memmem(rest, end - rest, find, findLength));
    if (!hit) break;
    result.Append(rest, static_cast<uint32_t>(hit - rest));
    result.Append(replacement, replacementLength);
    rest = hit + findLength;
  }
  result.Append(rest, static_cast<uint32_t>(end - rest));
  *this = static_cast<String&&>(result);
}

void String::ReplaceChar(char a, char b) {
  for (uint32_t i = 0; i < length_; ++i)
    if (buffer_[i] == a) buffer_[i] = b;
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
void String::ToLower() {
  for (uint32_t i = 0; i < length_; ++i)
    buffer_[i] = static_cast<char>(tolower(static_cast<unsigned char>(buffer_[i])));
}

void String::PadRight(uint32_t n) {
  while (length_ < n) Append(" ", 1);
}

}  // namespace vexa
