// Telling a throws clause from a throw statement by the tokens before it.
#include "codegen/throws_clause.h"

#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

namespace {

// Walks backwards from a token, passing over blanks and comments, to match the parentheses before
// it and check what precedes them.
bool significant(const Token* t) { return t->kind != TokenKind::whitespace && !t->isComment(); }

const Token* previousSignificant(const Token* t) {
  for (t = t->prevToken(); t; t = t->prevToken())
    if (significant(t)) return t;
  return nullptr;
}

}  // namespace

bool isThrowsClause(const Token* t) {
  const Token* close = previousSignificant(t);
  if (!close || close->id != kTokRightParen) return false;
  int32_t depth = 0;
  for (const Token* p = close; p; p = p->prevToken()) {
    if (p->id == kTokRightParen) {
      // The closing parenthesis itself brings depth to 1. For "f(g())" it goes 1, 2, 1, 0, so the
      // match is the outer "(".
      ++depth;
    } else if (p->id == kTokLeftParen && --depth == 0) {
      const Token* before = previousSignificant(p);
      return before && before->kind == TokenKind::identifier;
    }
  }
  return false;
}

}  // namespace vexa
