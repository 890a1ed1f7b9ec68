// Token edits: the small in-place changes composition makes to a unit's
// token list. Inserted text is a raw token without a source position, so
// the writer prints it as it is and the line directives stay right.
// Removed tokens leave their list but stay alive: the source model may
// still point at them, and a token in no list has no neighbours.
#pragma once

#include "frontend/token.h"

namespace vexa {

// A token holding text to print as it is (no source position).
Token* rawToken(const char* text);
Token* rawToken(const String& text);
// A comma, as the scanner makes it, without a source position.
Token* commaToken();
// A blank without a source position.
Token* blankToken();

// Inserts t right after (before) `at`, in at's list; returns t.
Token* insertAfter(Token* at, Token* t);
Token* insertBefore(Token* at, Token* t);
// Takes t out of its list; t is not destroyed.
void detach(Token* t);
// Takes first..last (in list order) out of their list.
void detachRange(Token* first, Token* last);
// Makes a token print as nothing; used where a scan may still stand on it.
void blank(Token* t);

// The next (previous) token that is neither whitespace nor a comment.
Token* nextSignificant(Token* t);
Token* previousSignificant(Token* t);
bool isBlankOrComment(const Token* t);
// Whether the token's text holds a line feed.
bool hasLineFeed(const Token* t);

}  // namespace vexa
