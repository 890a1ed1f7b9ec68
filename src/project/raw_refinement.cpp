// refinementLine: a word scan that skips comments and literals.
#include "project/raw_refinement.h"

namespace vexa {

namespace {

// Finds the first "refines class" in one forward pass over the characters. Until "class" is met, a
// pending "refines" survives blanks, line breaks and comments, while a literal, punctuation or
// another word drops it. After "class", the next word is taken as the name and ends the scan.
bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int32_t refinementLine(const String& text, String* className) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  int32_t line = 1;
  // The line of the last word "refines" while only blanks have followed.
  int32_t refinesLine = 0;
  bool afterClass = false;
  while (p < end) {
    char c = *p;
    if (c == '\n') {
      ++line;
      ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '/') {
      while (p < end && *p != '\n') ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/')) {
        if (*p == '\n') ++line;
        ++p;
      }
      p += 2;
    } else if (c == '"' || c == '\'') {
      ++p;
      while (p < end && *p != c && *p != '\n') p += *p == '\\' && p + 1 < end ? 2 : 1;
      ++p;
      refinesLine = 0;
    } else if (isWordChar(c)) {
      const char* start = p;
      while (p < end && isWordChar(*p)) ++p;
      String word(start, static_cast<uint32_t>(p - start));
      if (afterClass) {
        if (className) *className = word;
        return refinesLine;
      }
      if (refinesLine && word == "class") {
        afterClass = true;
        continue;
      }
      refinesLine = word == "refines" ? line : 0;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++p;
    } else {
      if (afterClass) return refinesLine;
      refinesLine = 0;
      ++p;
    }
  }
  // A text that ends right after "refines class" still counts, with className left untouched.
  return afterClass ? refinesLine : 0;
}

}  // namespace vexa
