// The check of namespace names given on the command line.
#include "driver/namespace_name.h"

#include <cstring>

namespace vexa {

namespace {

// The keywords of C++20 and the alternative spellings of operators, none
// of which can name a namespace.
const char* const kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
    "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
    "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
    "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
    "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
    "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// The ASCII ranges are spelled out, so the answer does not depend on the locale, and the bytes of
// a UTF-8 letter are neither letter nor digit.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isKeyword(const char* p, size_t n) {
  // The lengths must match first: p points into a longer text and has no terminator after n, and
  // "classes" must not match "class".
  for (const char* keyword : kKeywords)
    if (strlen(keyword) == n && memcmp(keyword, p, n) == 0) return true;
  return false;
}

}  // namespace

bool isNamespaceName(const String& text) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  // Each pass takes one identifier and the "::" after it. "a::int" passes "a", skips two
  // characters, then fails on the keyword "int".
  for (;;) {
    const char* start = p;
    // Reaching the end here means empty text or a trailing "::", as in "a::". The third colon of
    // "a:::b" fails as no letter.
    if (p == end || !isLetter(*p)) return false;
    while (p < end && (isLetter(*p) || isDigit(*p))) ++p;
    if (isKeyword(start, static_cast<size_t>(p - start))) return false;
    if (p == end) return true;
    // The length is tested first so that p[1] stays inside the text when a single character is
    // left.
    if (end - p < 2 || p[0] != ':' || p[1] != ':') return false;
    p += 2;
  }
}

}  // namespace vexa
