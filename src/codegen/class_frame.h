// ClassFrame: what surrounds a module's class declaration in its file and
// must stay with the class when the modules are composed: a template head
// (printed as part of the class head), the namespaces the class is written
// in (the composed class is opened in the same ones, in header and
// source), and the preprocessor conditionals still open where the class
// starts (closed after the class in the header, and opened again around
// the module's code in the source). A classic include guard around the
// whole file is no part of it: the composed header has its own, so the
// guard's lines are taken out of the unit before anything is printed.
#pragma once

#include "codegen/code_after_class.h"
#include "core/array.h"
#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

class ClassNode;

// An inclusive range of tokens of one list; both ends set.
struct TokenRange {
  const Token* first = nullptr;
  const Token* last = nullptr;
};

struct ClassFrame {
  // The first token of the class declaration as printed: the `template`
  // of its head when it has one, else the class head's first token.
  const Token* classFirst = nullptr;
  bool isTemplate = false;
  // The enclosing namespaces, outermost first ("" for an anonymous one),
  // and beside each its head as written before its "{": "namespace a::b",
  // "inline namespace v1", or the macro that opens a block read like a
  // namespace ("NS_BEGIN", "BEGIN_NAMESPACE(a)"; its name is the head).
  Array<String> namespaces;
  Array<String> heads;
  Array<bool> macroBlocks;
  // For a macro block, the macro right after its "}" that closes what the
  // opening macro left open (NS_END;), printed with the "}"; else empty.
  Array<String> macroEnds;
  // The first word of the outermost one's head (`inline`, `namespace` or
  // the macro); null without namespaces.
  const Token* namespaceKey = nullptr;
  // Text inside the namespaces before the class (the heads of inner
  // namespaces left out), and after the ";" that ends the class up to the
  // closing braces (those left out).
  Array<TokenRange> insideBefore;
  Array<TokenRange> insideAfter;
  // The first token after the class and its namespaces: after the brace
  // that closes the outermost namespace, or after the class's ";" without
  // namespaces; null when nothing follows.
  const Token* tail = nullptr;
  // The code after the class cut into header and source pieces: that of
  // insideAfter (within the namespaces) and that from the tail on.
  Array<AfterClassPiece> insidePieces;
  Array<AfterClassPiece> tailPieces;
  // The conditional directive lines (from the #if to the last #else or
  // #elif before the class) still open at the class: those before the
  // namespaces and those inside them.
  Array<TokenRange> outerConditionals;
  Array<TokenRange> innerConditionals;

  // The namespaces as one name, "a::b"; empty for the global namespace.
  String namespaceName() const;
  // Code after the class that only the source file takes.
  bool hasCodeAfter() const;
};

// The frame of a class declaration of a parsed unit.
ClassFrame frameOf(const ClassNode& c, const Token* classStart);

// Takes a classic include guard out of the list: a first directive
// "#ifndef X" directly followed by "#define X", whose "#endif" ends the
// file. Its three lines leave the list. False (nothing changed) when the
// file has no such guard.
bool removeIncludeGuard(Token* first);

}  // namespace vexa
