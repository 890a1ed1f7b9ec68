// Tests of cutting the code after a class into header and source pieces:
// a table of texts, each with what the header and the source get.
#include "codegen/code_after_class.h"

#include <gtest/gtest.h>

#include <string>

#include "codegen/codegen_test_support.h"
#include "frontend/token_kind.h"

namespace vexa {
namespace {

// What a file gets: the header leaves out blanks that end the text.
std::string printedPieces(const Array<AfterClassPiece>& pieces, bool header) {
  std::string text;
  for (const AfterClassPiece& p : pieces) {
    if (header ? !p.inHeader() : !p.inSource()) continue;
    bool blank = true;
    for (const Token* t = p.first; t; t = t == p.last ? nullptr : t->nextToken())
      if (t->kind != TokenKind::whitespace && !t->isComment()) blank = false;
    if (header && &p == &pieces[pieces.Count() - 1] && blank) continue;
    for (const Token* t = p.first; t; t = t == p.last ? nullptr : t->nextToken()) text += t->text.Text();
  }
  return text;
}

struct Case {
  const char* text;
  const char* header;
  const char* source;
};

const Case kCases[] = {
    // For every unit: declarations, inline and constexpr functions,
    // templates and their members, aliases, typedefs, static_assert,
    // types, extern variables, constants, deleted functions.
    {"int f(int);\n", "int f(int);\n", ""},
    {"std::ostream& operator<<(std::ostream&, const X&);\n", "std::ostream& operator<<(std::ostream&, const X&);\n", ""},
    {"inline X operator|(X a, X b) { return a; }\n", "inline X operator|(X a, X b) { return a; }\n", ""},
    {"constexpr int k = 2;\nconstexpr int g() { return 1; }\n", "constexpr int k = 2;\nconstexpr int g() { return 1; }\n", ""},
    {"template <typename T> T id(T t) { return t; }\n", "template <typename T> T id(T t) { return t; }\n", ""},
    {"template <typename T> int W<T>::n = 0;\n", "template <typename T> int W<T>::n = 0;\n", ""},
    {"using A = X;\ntypedef int B;\nstatic_assert(sizeof(int) > 1, \"x\");\n",
     "using A = X;\ntypedef int B;\nstatic_assert(sizeof(int) > 1, \"x\");\n", ""},
    {"struct Helper { int a; };\nenum class E { a, b };\nclass Fwd;\n",
     "struct Helper { int a; };\nenum class E { a, b };\nclass Fwd;\n", ""},
    {"template <typename T> class W<T*> { };\n", "template <typename T> class W<T*> { };\n", ""},
    {"extern int count;\nconst int limit = 3;\n", "extern int count;\nconst int limit = 3;\n", ""},
    {"void f(double) = delete;\n", "void f(double) = delete;\n", ""},
    // Macros: a call on its own line, with or without ";", a name that
    // closes a namespace, a block a macro opens, a brace closing a block
    // opened before the class.
    {"REGISTER_TYPE(X)\nEXPORT(Y);\nNS_END\n", "REGISTER_TYPE(X)\nEXPORT(Y);\nNS_END\n", ""},
    {"}  // namespace a\n", "}  // namespace a\n", ""},
    {"MACRO_BLOCK(a) { int x; }\n", "MACRO_BLOCK(a) { int x; }\n", ""},
    // A macro word on its own line before a definition is its attribute:
    // one named for inline keeps it in the header.
    {"LIB_ALWAYS_INLINE\nint g() { return 1; }\nLIB_EXPORT\nint h() { return 2; }\n",
     "LIB_ALWAYS_INLINE\nint g() { return 1; }", "\nLIB_EXPORT\nint h() { return 2; }\n"},
    {"LIB_CONSTEXPR int k() { return 3; }\n", "LIB_CONSTEXPR int k() { return 3; }\n", ""},
    // A type alone, as a branch of a conditional alias, declares nothing.
    {"using T =\n#if A\n  int;\n#else\n  std::false_type;\n#endif\n",
     "using T =\n#if A\n  int;\n#else\n  std::false_type;\n#endif\n", ""},
    // Defined once: out-of-line members, free functions, variables,
    // explicit specialisations and instantiations, what has internal
    // linkage.
    {"int X::rate = 5;\n", "", "int X::rate = 5;\n"},
    {"void X::f() const { }\n", "", "void X::f() const { }\n"},
    {"X::X() : a(1), b{2} { }\nX::~X() { }\n", "", "X::X() : a(1), b{2} { }\nX::~X() { }\n"},
    {"X::X(const X&) = default;\n", "", "X::X(const X&) = default;\n"},
    {"int g() { return 1; }\nint counter;\nconst char* name = \"n\";\nW w(1, 2);\n", "",
     "int g() { return 1; }\nint counter;\nconst char* name = \"n\";\nW w(1, 2);\n"},
    {"template <> void f<int>() { }\ntemplate class W<int>;\n", "", "template <> void f<int>() { }\ntemplate class W<int>;\n"},
    {"static int helper() { return 2; }\nnamespace { int hidden; }\n", "",
     "static int helper() { return 2; }\nnamespace { int hidden; }\n"},
    // Mixed: order kept; conditionals, macro definitions and the heads of
    // namespaces and linkage blocks that hold code for the source go to
    // both, includes to the header.
    {"int f();\nint f() { return 1; }\ninline int g() { return f(); }\n", "int f();\ninline int g() { return f(); }\n",
     "\nint f() { return 1; }"},
    {"#ifdef A\nint X::n = 1;\n#endif\n#include <x>\n#define M 1\n", "#ifdef A\n\n#endif\n#include <x>\n#define M 1\n",
     "#ifdef A\nint X::n = 1;\n#endif\n#define M 1\n"},
    {"namespace d {\nint h();\nint h() { return 0; }\n}\n", "namespace d {\nint h();\n}\n",
     "namespace d {\nint h() { return 0; }\n}\n"},
    {"namespace d {\ninline int h() { return 0; }\n}\n", "namespace d {\ninline int h() { return 0; }\n}\n", ""},
    {"extern \"C\" {\nint c_f(void);\nint c_f(void) { return 0; }\n}\n", "extern \"C\" {\nint c_f(void);\n}\n",
     "extern \"C\" {\nint c_f(void) { return 0; }\n}\n"},
};

TEST(CodeAfterClassTest, EachPieceGoesWhereTheUnitsNeedIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    auto unit = scanUnit("a.h", c.text);
    Array<AfterClassPiece> pieces;
    splitCodeAfterClass(unit->tokens.first(), nullptr, pieces);
    EXPECT_EQ(printedPieces(pieces, true), c.header);
    EXPECT_EQ(printedPieces(pieces, false), c.source);
    // Every token is in one piece, in order.
    const Token* expected = unit->tokens.first();
    for (const AfterClassPiece& p : pieces) {
      ASSERT_EQ(p.first, expected);
      expected = p.last->nextToken();
    }
    EXPECT_EQ(expected, nullptr);
  }
}

TEST(CodeAfterClassTest, OnlyDefinitionsNeedASource) {
  const char* const texts[] = {"int X::n = 1;\n", "#if A\nint f();\n#endif\nnamespace d { int g(); }\n"};
  for (int i = 0; i < 2; ++i) {
    auto unit = scanUnit("a.h", texts[i]);
    Array<AfterClassPiece> pieces;
    splitCodeAfterClass(unit->tokens.first(), nullptr, pieces);
    EXPECT_EQ(needsSourcePiece(pieces), i == 0) << texts[i];
  }
}

TEST(CodeAfterClassTest, CountsTheConditionalsItCloses) {
  auto unit = scanUnit("a.h", "int a;\n#endif\n#if B\n#endif\n#endif\n");
  Array<AfterClassPiece> pieces;
  splitCodeAfterClass(unit->tokens.first(), nullptr, pieces);
  EXPECT_EQ(conditionalsClosed(pieces), 2);
}

}  // namespace
}  // namespace vexa
