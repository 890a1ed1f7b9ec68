// Quoting of texts as C++ string literals.
#include "core/string_literal.h"

#include <cstring>

namespace vexa {

void appendStringLiteral(String& out, const char* text, uint32_t length) {
  out += '"';
  uint32_t from = 0;
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool control = c < 0x20 || c == 0x7f;
    if (c != '\\' && c != '"' && !control) continue;
    out.Append(text + from, i - from);
    from = i + 1;
    out += '\\';
    if (!control) {
      out += static_cast<char>(c);
      continue;
    }
    // Always three digits, so that a digit after the escape stays a digit.
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
  }
  out.Append(text + from, length - from);
  out += '"';
}

void appendStringLiteral(String& out, const char* text) {
  appendStringLiteral(out, text, text ? static_cast<uint32_t>(strlen(text)) : 0);
}

String stringLiteral(const String& text) {
  String out;
  appendStringLiteral(out, text);
  return out;
}

}  // namespace vexa
