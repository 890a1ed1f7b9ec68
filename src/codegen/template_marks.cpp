// Finding the mark-shaped texts of a template line that no generator
// knows.
#include "codegen/template_marks.h"

#include <cstring>

namespace vexa {

namespace {

const char* const kMarks[] = {
#define VEXA_TEMPLATE_MARK(identifier, spelling) identifier,
#include "codegen/template_marks.def"
#undef VEXA_TEMPLATE_MARK
};

const char kSlashes[] = "//";
constexpr uint32_t kSlashCount = sizeof kSlashes - 1;

bool isWordChar(char c) { return (c >= 'A' && c <= 'Z') || c == '_' || c == '!'; }

// The length of the mark shape at `at` (a "<"), or 0 when there is none.
uint32_t markShapeLength(const char* at, const char* end) {
  const char* p = at + 1;
  if (p >= end || *p < 'A' || *p > 'Z') return 0;
  while (p < end && isWordChar(*p)) ++p;
  if (p - at < 3) return 0;  // a one-letter word is a template argument
  while (p < end && *p == ' ') ++p;
  if (p < end && *p == '>') return static_cast<uint32_t>(p + 1 - at);
  if (end - p >= 2 && p[0] == '/' && p[1] == '>') return static_cast<uint32_t>(p + 2 - at);
  return 0;
}

bool followsSlashes(const char* line, const char* at) {
  return static_cast<uint32_t>(at - line) >= kSlashCount && memcmp(at - kSlashCount, kSlashes, kSlashCount) == 0;
}

bool spells(const char* mark, const char* at, uint32_t length) {
  return strlen(mark) == length && memcmp(at, mark, length) == 0;
}

bool isKnown(const char* at, uint32_t length, bool afterSlashes) {
  for (const char* mark : kMarks) {
    if (strncmp(mark, kSlashes, kSlashCount) != 0) {
      if (spells(mark, at, length)) return true;
    } else if (afterSlashes && spells(mark, at - kSlashCount, length + kSlashCount)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Array<String> unknownTemplateMarks(const char* line, uint32_t length) {
  Array<String> unknown;
  const char* end = line + length;
  for (const char* p = line; p < end; ++p) {
    if (*p != '<') continue;
    uint32_t shape = markShapeLength(p, end);
    if (shape == 0) continue;
    bool afterSlashes = followsSlashes(line, p);
    if (!isKnown(p, shape, afterSlashes)) {
      String text = afterSlashes ? String(p - kSlashCount, shape + kSlashCount) : String(p, shape);
      if (unknown.IndexOf(text) < 0) unknown.Append(text);
    }
    p += shape - 1;
  }
  return unknown;
}

}  // namespace vexa
