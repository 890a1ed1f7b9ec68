// Code after a class: the text that follows a module's class declaration
// in its file, cut into pieces in source order, each going to the composed
// header, to the generated source, or to both. Whatever every translation
// unit that includes the header needs stays in the header: declarations
// of functions and variables, types, aliases and typedefs, inline,
// constexpr and consteval functions and variables, templates and their
// members, free operators, static_assert, preprocessor lines and what
// closes blocks opened before the class (a macro, a plain "}"). Only what
// must be defined once goes to the source: out-of-line definitions of
// functions, member functions and variables that are not inline, and what
// has internal linkage there (static ones, anonymous namespaces).
// Conditional and macro lines, and the heads and ends of namespaces and
// linkage blocks that hold source pieces, go to both.
#pragma once

#include "core/array.h"
#include "frontend/token.h"

namespace vexa {

enum class AfterClassPlace { header, source, both };

struct AfterClassPiece {
  const Token* first = nullptr;
  const Token* last = nullptr;  // inclusive
  AfterClassPlace place = AfterClassPlace::header;

  bool inHeader() const { return place != AfterClassPlace::source; }
  bool inSource() const { return place != AfterClassPlace::header; }
};

// Cuts first..last (inclusive; to the end of the list when last is null)
// into pieces, appended to `pieces` in order. Every token of the range is
// in exactly one piece.
void splitCodeAfterClass(const Token* first, const Token* last, Array<AfterClassPiece>& pieces);

// Whether some piece must go to the source alone: code that needs a
// generated source file.
bool needsSourcePiece(const Array<AfterClassPiece>& pieces);

// The conditionals (#if, #ifdef, #ifndef) that the pieces close without
// opening them: how many of those open before them they end.
int32_t conditionalsClosed(const Array<AfterClassPiece>& pieces);

}  // namespace vexa
