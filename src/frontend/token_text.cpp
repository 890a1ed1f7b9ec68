// Token text: joining token runs with the blanks C++ needs.
#include "frontend/token_text.h"

#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

bool isSignificant(const Token* t) {
  if (t->isComment()) return false;
  const char* k = t->kind;
  // Kinds are compared by address; a null kind matches none of these, so such a token counts as
  // significant.
  return k != TokenKind::whitespace && k != TokenKind::preprocessor && k != TokenKind::directive;
}

namespace {

// Words, numbers and literals: two of them need a blank between them.
bool isWordLike(const Token* t) {
  if (t->isWord()) return true;
  switch (t->id) {
    case kTokIntValue:
    case kTokFloatValue:
    case kTokZero:
    case kTokBoolValue:
    case kTokCharValue:
    case kTokStringValue:
      return true;
    default:
      return false;
  }
}

}  // namespace

void appendTokenText(String& out, const Token* first, const Token* last) {
  const Token* previous = nullptr;
  bool gap = false;
  for (const Token* t = first; t; t = t->nextToken()) {
    if (!isSignificant(t)) {
      // Skipped tokens ahead of the first significant one leave no blank, and a trailing gap is
      // dropped, since the blank is written only once another significant token follows.
      if (previous) gap = true;
    } else {
      // The tokens x, blank, comment, blank, +, 1 give "x +1": one blank for the whole gap, none
      // between + and 1.
      if (previous && (gap || (isWordLike(previous) && isWordLike(t)))) out += ' ';
      out.Append(t->text.Text(), t->text.Length());
      previous = t;
      gap = false;
    }
    // Tested after skipped tokens too, so a last that is whitespace still ends the run.
    if (t == last) break;
  }
}

// The search starts past t, so t itself is not a candidate; a null t gives null.
Token* nextSignificant(const Token* t) {
  for (Token* n = t ? t->nextToken() : nullptr; n; n = n->nextToken())
    if (isSignificant(n)) return n;
  return nullptr;
}

Token* previousSignificant(const Token* t) {
  for (Token* p = t ? t->prevToken() : nullptr; p; p = p->prevToken())
    if (isSignificant(p)) return p;
  return nullptr;
}

}  // namespace vexa
