// CodeLineCounter: lines of code for the statistics.
#include "frontend/code_line_counter.h"

#include <cstring>

#include "frontend/token_kind.h"

namespace vexa {

// Tokens set flags for the current line, a token holding a line feed closes that line, and finish
// closes an unterminated last one before adding the count to the target.
void CodeLineCounter::endLine() {
  if (preprocessorSeen_ || codeSeen_) ++lines_;
  codeSeen_ = commentSeen_ = preprocessorSeen_ = false;
}

void CodeLineCounter::count(const Token* t) {
  // The token that holds the line feed sets no flag itself: the line counts by what came before
  // it.
  if (memchr(t->text.Text(), '\n', t->text.Length())) {
    endLine();
    return;
  }
  if (t->isComment()) commentSeen_ = true;
  else if (t->kind == TokenKind::preprocessor) preprocessorSeen_ = true;
  else if (t->kind != TokenKind::whitespace && !preprocessorSeen_) codeSeen_ = true;
}

void CodeLineCounter::finish() {
  if (codeSeen_ || commentSeen_ || preprocessorSeen_) endLine();
  if (target_) *target_ += lines_;
}

int32_t countCodeLines(const Token* first) {
  int32_t total = 0;
  CodeLineCounter counter(&total);
  for (const Token* t = first; t; t = t->nextToken()) counter.count(t);
  counter.finish();
  return total;
}

}  // namespace vexa
