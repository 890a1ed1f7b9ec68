// The C++ string literal of a text, as printed in "#line" directives:
// a path may hold any byte, but only its text may reach the output, never
// a quote or a line break that ends the literal or the directive.
#pragma once

#include "core/string.h"

namespace vexa {

// Appends the text in double quotes: "\" and "\"" get a backslash, control
// characters (line breaks included) and DEL become three-digit octal
// escapes; every other byte, those above 127 included, stays as it is.
void appendStringLiteral(String& out, const char* text, uint32_t length);
inline void appendStringLiteral(String& out, const String& text) {
  appendStringLiteral(out, text.Text(), text.Length());
}

void appendStringLiteral(String& out, const char* text);

String stringLiteral(const String& text);

}  // namespace vexa
