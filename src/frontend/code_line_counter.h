// CodeLineCounter: counts the lines of code of a token list. A line counts
// once when it holds code or a preprocessor directive; lines with only
// comments or white space do not, and a token that spans several lines
// ends only one counted line. (The scanner's own LineCounter is the input
// layer that numbers lines; this one measures sizes for the statistics.)
#pragma once

#include <cstdint>

#include "frontend/token.h"

namespace vexa {

class CodeLineCounter {
public:
  // `target` receives the count at finish; it may be null.
  explicit CodeLineCounter(int32_t* target) : target_(target) {}

  void count(const Token* t);
  // Ends the last line and adds the count to the target.
  void finish();

  int32_t lines() const { return lines_; }

private:
  void endLine();

  bool codeSeen_ = false;
  bool commentSeen_ = false;
  bool preprocessorSeen_ = false;
  int32_t lines_ = 0;
  int32_t* target_;
};

// Counts every token of the list from its first to its last.
int32_t countCodeLines(const Token* first);

}  // namespace vexa
