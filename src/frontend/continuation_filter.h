// ContinuationFilter: the input layer the lexer reads through. It delivers
// the bytes of the current token one by one and, after every byte it
// delivers, passes over line continuations (a backslash directly followed
// by "\n" or "\r\n"), remembering where within the token each one was. The
// raw length of a token therefore includes the continuations inside it and
// the ones directly after its last byte.
//
// It also keeps the line-start indicator: after a token is accepted it is
// set when that token held a line feed of its own (not one of a
// continuation), which is what allows a directive on the next token.
//
// The reading operations are inline: they run once per input byte.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "frontend/char_source.h"
#include "frontend/line_counter.h"

namespace vexa {

class ContinuationFilter {
public:
  void attach(CharSource* source, LineCounter* lines) {
    source_ = source;
    lines_ = lines;
  }

  // Back to the beginning of the input, at a line start.
  void reset();
  // Back to the token start.
  void rewind() {
    length_ = 0;
    offsets_.Resize(0);
  }
  void setLength(uint32_t n) { length_ = n; }
  // The current token is the next n bytes as they stand, continuations
  // and line feeds included (a raw string literal): none is passed over,
  // and the token ends no line, whatever line feeds it holds.
  void takeRaw(uint32_t n) {
    length_ = n;
    offsets_.Resize(0);
    rawToken_ = true;
  }

  // The byte at the current position, or -1 when the input ends there (or
  // cannot be read: see failed).
  int peek() {
    if (length_ < filled_) return static_cast<unsigned char>(base_[length_]);
    return peekSlow();
  }
  // Delivers the byte at the current position and passes over the
  // continuations that follow it.
  void step() {
    ++length_;
    // Below clear_ no byte starts a continuation: nothing to look for.
    if (length_ < clear_) return;
    if (length_ < filled_) {
      if (base_[length_] == '\\') skipContinuations();
    } else if (extendable_) {
      if (byteAt(length_) == '\\') skipContinuations();
    }
  }
  // Delivers bytes while `inClass` holds for them. A backslash must not be
  // in the class: it is where continuations are looked for.
  void run(const bool* inClass) {
    uint32_t n = length_;
    while (n < clear_ && inClass[static_cast<unsigned char>(base_[n])]) ++n;
    if (n < clear_) {
      length_ = n;
      return;
    }
    for (;;) {
      while (n < filled_ && inClass[static_cast<unsigned char>(base_[n])]) ++n;
      if (n < filled_) {
        if (base_[n] != '\\' || n == 0) break;
        length_ = n;
        if (!skipContinuations()) break;
        n = length_;
        continue;
      }
      if (!extendable_ || !more(n + 1)) break;
    }
    length_ = n;
  }

  // The raw byte at offset i from the token start, or -1.
  int byteAt(uint32_t i) {
    if (i < filled_) return static_cast<unsigned char>(base_[i]);
    if (!extendable_ || !more(i + 1)) return -1;
    return static_cast<unsigned char>(base_[i]);
  }

  uint32_t length() const { return length_; }
  // For a whole-input buffer, at the token start: how many bytes from here
  // hold no line continuation (0 for a stream and after a failed read), and
  // whether those bytes run to the end of the input. A token that ends
  // before them, or with them at the end, needs no continuation checks.
  uint32_t clearAhead() const { return extendable_ || failed_ ? 0 : clear_; }
  bool clearToEnd() const { return clear_ == filled_; }
  // Bytes accepted since the beginning of the input: the offset of the
  // token start within the whole input.
  uint64_t consumed() const { return consumed_; }
  const char* tokenStart() const { return base_; }
  // Offsets (from the token start) of the continuations passed over in the
  // current token, ascending.
  const Array<uint32_t>& continuationOffsets() const { return offsets_; }

  // The token start moves n bytes forward: the line counter counts them and
  // the line-start indicator is updated.
  void accept(uint32_t n) {
    if (!offsets_.IsEmpty() || extendable_) {
      acceptSlow(n);
      return;
    }
    // A buffer holds the whole input: the window just moves on. Without
    // continuations every counted line feed is the token's own.
    // The source itself learns the position only when it is asked for
    // more (which a buffer never is) or reset.
    int32_t lineBefore = lines_->line;
    lines_->count(base_, n);
    lineStart_ = lines_->line != lineBefore && !rawToken_;
    rawToken_ = false;
    consumed_ += n;
    base_ += n;
    filled_ -= n;
    length_ = 0;
    advanceClear(n);
  }
  // The same for a token that holds no line feed and no continuation (a
  // name, an operator, a number): nothing to count but columns.
  void acceptWithinLine(uint32_t n) {
    if (!offsets_.IsEmpty() || extendable_) {
      acceptSlow(n);
      return;
    }
    lines_->column += static_cast<int32_t>(n);
    lineStart_ = false;
    consumed_ += n;
    base_ += n;
    filled_ -= n;
    length_ = 0;
    advanceClear(n);
  }
  bool atLineStart() const { return lineStart_; }
  // At the token start: CharSource::kMore, kEnd or kError.
  int status() {
    if (failed_) return CharSource::kError;
    if (!extendable_) return filled_ > 0 ? CharSource::kMore : CharSource::kEnd;
    return source_->status();
  }
  // True once a read failed (or a stream token outgrew its window).
  bool failed() const { return failed_; }

private:
  int peekSlow();
  bool more(uint32_t need);
  // At a backslash at the current position: passes over the continuations
  // that start here; false when there is none.
  bool skipContinuations();
  void acceptSlow(uint32_t n);
  // The token start of a whole-input buffer moved n bytes on: clear_ keeps
  // covering the bytes before the next continuation.
  void advanceClear(uint32_t n) {
    if (n < clear_) {
      clear_ -= n;
    } else {
      findClear();
    }
  }
  // Searches the buffer from the token start for the next continuation.
  void findClear();

  CharSource* source_ = nullptr;
  LineCounter* lines_ = nullptr;
  const char* base_ = "";
  uint32_t filled_ = 0;
  uint32_t length_ = 0;
  // For a buffer that holds the whole input: the bytes from the token start
  // up to the next continuation (or the end), which need no continuation
  // checks. Zero for a stream, whose bytes are all checked.
  uint32_t clear_ = 0;
  uint64_t consumed_ = 0;
  bool extendable_ = false;
  bool lineStart_ = true;
  bool failed_ = false;
  bool rawToken_ = false;  // the current token was taken by takeRaw
  Array<uint32_t> offsets_;
};

}  // namespace vexa
