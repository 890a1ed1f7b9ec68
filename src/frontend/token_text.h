// Token text: the text of a run of tokens as C++ that still reads as
// written. Whitespace and comments are dropped; one blank stands where the
// source had any, and between two words that would otherwise run together.
#pragma once

#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

// Whitespace, comments, preprocessor lines and directives do not count.
bool isSignificant(const Token* t);

// Appends the significant tokens from first through last (inclusive). A
// last that is not reached (the list was edited) ends the run at the end of
// the list; a null first appends nothing.
void appendTokenText(String& out, const Token* first, const Token* last);

// The next / previous significant token, or null.
Token* nextSignificant(const Token* t);
Token* previousSignificant(const Token* t);

}  // namespace vexa
