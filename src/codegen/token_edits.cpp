// Inserting, removing and blanking tokens in place.
#include "codegen/token_edits.h"

#include <cstring>

#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/token_list.h"

namespace vexa {

// Makes loose tokens, links them into or out of the list that a neighbour or the token itself
// names in _belonging_to, and steps over blanks and comments in either direction.
Token* rawToken(const char* text) { return new Token(kTokStringValue, TokenKind::cpp, text); }

Token* rawToken(const String& text) { return new Token(kTokStringValue, TokenKind::cpp, text.Text(), text.Length()); }

Token* commaToken() { return new Token(kTokComma, TokenKind::comma, ","); }

Token* blankToken() { return new Token(kTokWhitespace, TokenKind::whitespace, " "); }

Token* insertAfter(Token* at, Token* t) {
  // The list is taken from `at`, so `at` must already be in one.
  at->_belonging_to->insertAfter(at, t);
  return t;
}

Token* insertBefore(Token* at, Token* t) {
  at->_belonging_to->insertBefore(at, t);
  return t;
}

void detach(Token* t) {
  // Null and a token in no list are left alone, so detaching twice does nothing more.
  if (t && t->_belonging_to) t->_belonging_to->remove(t);
}

void detachRange(Token* first, Token* last) {
  Token* t = first;
  while (t) {
    // The successor is read before detaching, since a token outside a list has no neighbours.
    // Reaching `last` yields null and ends the loop after that token is removed.
    Token* next = t == last ? nullptr : t->nextToken();
    detach(t);
    t = next;
  }
}

void blank(Token* t) { t->text = DString(""); }

bool isBlankOrComment(const Token* t) { return t->kind == TokenKind::whitespace || t->isComment(); }

bool hasLineFeed(const Token* t) { return memchr(t->text.Text(), '\n', t->text.Length()) != nullptr; }

Token* nextSignificant(Token* t) {
  for (t = t ? t->nextToken() : nullptr; t; t = t->nextToken())
    if (!isBlankOrComment(t)) return t;
  return nullptr;
}

Token* previousSignificant(Token* t) {
  for (t = t ? t->prevToken() : nullptr; t; t = t->prevToken())
    if (!isBlankOrComment(t)) return t;
  return nullptr;
}

}  // namespace vexa
