// Parser: small sources and the model facts they must give.
#include "frontend/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "diagnostics/gnu_format.h"
#include "frontend/parse_fixture.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/token_text.h"

namespace vexa {
namespace {

// One source text and whether it must parse. The name matters as much as the text, because its
// extension decides whether the semicolon rule applies.
struct SemicolonCase {
  const char* name;
  const char* text;
  bool parses;
};

// The same text, "class X { } int y;", fails as a.h but parses as .jak, .cs and .JAVA, so the
// outcome hangs on the file name, and an extension in capitals counts too. Comments and
// preprocessor lines between the brace and the ";" are skipped before the rule is applied.
TEST(ParserTest, SemicolonAfterClassBody) {
  const SemicolonCase cases[] = {
      {"a.h", "class X { };", true},
      {"a.h", "class X { } var;", true},
      {"a.h", "class X { } int y;", false},
      {"a.h", "class X { }", false},  // the end of the file is no ";" either
      {"a.h", "class X { } /* c */\n#endif\n;", true},
      {"a.jak", "class X { } int y;", true},
      {"a.cs", "class X { } int y;", true},
      {"A.JAVA", "class X { } int y;", true},
      {"a.h", "struct S { struct T { } t; };", true},
      {"a.h", "struct S { struct T { } *t; };", false},
      {"a.h", "union U { int a; } int b;", true},  // a union body is a plain block
  };
  for (const SemicolonCase& c : cases) {
    // Many rows share the name a.h, so the trace needs the text as well to show which row failed.
    SCOPED_TRACE(std::string(c.name) + ": " + c.text);
    ParsedText r = parseText(c.name, c.text);
    // A null model is how a failed parse shows itself; the tests here read it before they look
    // into any class.
    EXPECT_EQ(r.model != nullptr, c.parses);
    if (!c.parses) {
      // The search stops at the opening quote of the class name, since the name and the line
      // differ from row to row. The exact wording is pinned in the next test.
      EXPECT_NE(strstr(r.out.Text(), ": missing semicolon after the body of class '"), nullptr) << r.out.Text();
    }
  }
}

// Said once, at the brace that ends the class, naming it; a "}" too many
// inside a body is said where the extra one stands.
TEST(ParserTest, MissingSemicolonMessageNamesFileLineAndClass) {
  struct Case {
    const char* text;
    const char* out;
  } const cases[] = {
      {"class X {\n}\nint y;", "\ndir/a.h(2): missing semicolon after the body of class 'X': write '};'\n"},
      {"class X {\n  int f() { return 1; }\n}\n", "\ndir/a.h(3): missing semicolon after the body of class 'X': write '};'\n"},
      {"class X {\n  int f() { return 1; } }\n};\n",
       "\ndir/a.h(3): '}' closes nothing: the body of class 'X' ended with the '}' at line 2; remove one '}'\n"},
      {"class X {\n}\nclass Y {\n}\n", "\ndir/a.h(2): missing semicolon after the body of class 'X': write '};'\n"},
  };
  for (const Case& c : cases) {
    ParsedText r = parseText("dir/a.h", c.text);
    EXPECT_EQ(r.model, nullptr) << c.text;
    EXPECT_STREQ(r.out.Text(), c.out) << c.text;
  }
}

// Whether a file is exempt from the semicolon rule has to be settled anew for each file. A flag
// left standing after a.java would let b.h through.
TEST(ParserTest, JavaLikeFileDoesNotExemptTheNextFile) {
  // Both files go through this one Parser; with a parser for each, nothing could carry over and
  // the test would prove nothing.
  Parser parser;
  ParsedText java = parseText(parser, "a.java", "class X { } int y;");
  EXPECT_NE(java.model, nullptr);
  ParsedText cpp = parseText(parser, "b.h", "class X { } int y;");
  EXPECT_EQ(cpp.model, nullptr);
  EXPECT_STREQ(cpp.out.Text(), "\nb.h(1): missing semicolon after the body of class 'X': write '};'\n");
}

// Covers the "refines" prefix and the access of each base, both when it is written and when it is
// left out.
TEST(ParserTest, RefinesAndBaseAccess) {
  ParsedText r = parseText("a.h",
                           "refines class X : public Y, mixin M, Z, protected ns::W<int, T<U>> { };\n"
                           "class Q : Y {};");
  ASSERT_NE(r.model, nullptr);
  ClassNode* x = r.model->findClass("X");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->refines);
  ASSERT_NE(x->refinesToken, nullptr);
  EXPECT_STREQ(x->refinesToken->text.Text(), "refines");
  // Four bases, not five: the comma inside W<int, T<U>> separates template arguments and must not
  // start a new base.
  ASSERT_EQ(x->bases.Count(), 4);
  EXPECT_EQ(x->bases[0]->access, kAccessPublic);
  EXPECT_STREQ(x->bases[0]->nameText(), "Y");
  // "mixin" stands where an access word would and is stored as an access value of its own.
  EXPECT_EQ(x->bases[1]->access, kAccessMixin);
  EXPECT_STREQ(x->bases[1]->nameText(), "M");
  // Z has no access word. It gets private, the default of a class, and does not inherit "mixin"
  // from the base before it.
  EXPECT_EQ(x->bases[2]->access, kAccessPrivate);
  EXPECT_EQ(x->bases[3]->access, kAccessProtected);
  // The name is put together from tokens, so the blank after the comma in the source is gone here.
  EXPECT_STREQ(x->bases[3]->nameText(), "ns::W<int,T<U>>");
  // A base's tokens run from its access word to its last name token.
  EXPECT_STREQ(x->bases[0]->first()->text.Text(), "public");
  // The scanner gives ">>" as one token although it closes two argument lists, so the base ends on
  // that single token.
  EXPECT_STREQ(x->bases[3]->last->text.Text(), ">>");
  ClassNode* q = r.model->findClass("Q");
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->refines);
  EXPECT_EQ(q->bases[0]->access, kAccessPrivate);
  EXPECT_EQ(r.model->classCount(), 2);
}

// Heads of a .jak file: a layer line, imports, "extends", "implements" and "throws". The second
// import holds the keyword "case", which would draw an unhandled keyword warning if the import
// were not taken whole.
TEST(ParserTest, JavaLikeHeads) {
  ParsedText r = parseText("a.jak",
                           "layer foo;\n"
                           "import a.b.*;\n"
                           "import case.x;\n"
                           "public refines class X extends Y implements Z {\n"
                           "  public void f(int a) throws E { g(); }\n"
                           "}\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");  // no warning: layer, the imports
  ClassNode* x = r.model->findClass("X");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->refines);
  // The names after "extends" and "implements" are passed over and do not become bases, unlike
  // those after a ":".
  EXPECT_EQ(x->bases.Count(), 0);
  // The "throws E" between the parameter list and the brace must not hide the body, or f would
  // count as a mere declaration.
  ASSERT_EQ(x->definitions.Count(), 1);
  // Here "public" is a prefix of the member itself, with no ":" after it, and still sets the
  // access of the record.
  EXPECT_EQ(x->functions[0]->access, kAccessPublic);
}

// The body of f holds things that would show if it were parsed: a class Y that would raise the
// class count, and a "case" that would give a warning. Neither happens, because the body is kept
// as a range between two tokens.
TEST(ParserTest, BodiesAreSkippedAsTokenRanges) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  void f() { if (a) { class Y { } int; } case 1: }\n"
                           "  int g();\n"
                           "};\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  EXPECT_EQ(r.model->classCount(), 1);
  ClassNode* x = r.model->findClass("X");
  ASSERT_EQ(x->definitions.Count(), 1);
  FunctionDefinition* f = x->definitions[0];
  EXPECT_STREQ(f->declaration->nameText(), "f");
  // The body runs from its "{" to the "}" that balances it.
  EXPECT_STREQ(f->body->open()->text.Text(), "{");
  ASSERT_NE(f->body->close, nullptr);
  EXPECT_EQ(f->body->close->line(), 2);
  Token* after = nextSignificant(f->body->close);
  ASSERT_NE(after, nullptr);
  // The brace of the if block is followed by "case", so "int" shows that the body did not end
  // there but ran on to the brace before "int g();".
  EXPECT_STREQ(after->text.Text(), "int");
  // A function defined inside the class counts as a declaration too: f is entry 0 and g is entry
  // 1.
  ASSERT_EQ(x->declarations.Count(), 2);
  EXPECT_STREQ(x->declarations[1]->nameText(), "g");
}

// The object's qualifiers belong to a member function's signature: each
// overload below is a record of its own, with the qualifiers written
// after its list (a trailing return type and "= 0" are not qualifiers).
TEST(ParserTest, ObjectQualifiersMakeOverloads) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  int& at(int i);\n"
                           "  const int& at(int i) const;\n"
                           "  int take() &;\n"
                           "  int take() &&;\n"
                           "  int take() const &;\n"
                           "  int take() const volatile && noexcept(sizeof(int) && true);\n"
                           "  auto get() -> int&&;\n"
                           "  virtual int pure() const = 0;\n"
                           "};\n");
  ASSERT_NE(r.model, nullptr);
  ClassNode* x = r.model->findClass("X");
  ASSERT_NE(x, nullptr);
  // In the order of the members above. Each text starts with a blank when it is not empty. The
  // "&&" inside noexcept(...) and the one in "-> int&&" must not show up here.
  const char* expected[] = {"", " const", " &", " &&", " const &", " const volatile &&", "", " const"};
  // Without the qualifiers the two "at" and the four "take" would have equal signatures, leaving
  // four distinct functions instead of eight.
  ASSERT_EQ(x->functions.Count(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // The qualifier text is reachable through the record and through the declaration's own
    // signature, and both must agree.
    EXPECT_STREQ(x->functions[i]->signature.qualifierText(), expected[i]);
    EXPECT_STREQ(x->functions[i]->declaration->signature->qualifiers, expected[i]);
  }
}

// An initialiser list may hold braces of its own. The one in "b_{a, 2}" comes before the body and
// must not be taken for it.
TEST(ParserTest, ConstructorInitialiserListIsSkippedToTheBody) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  X(int a) : a_(a), b_{a, 2}, c_() { go(); }\n"
                           "  int a_;\n"
                           "};\n");
  ASSERT_NE(r.model, nullptr);
  ClassNode* x = r.model->findClass("X");
  ASSERT_EQ(x->definitions.Count(), 1);
  FunctionDefinition* ctor = x->definitions[0];
  ASSERT_NE(ctor->initializerColon, nullptr);
  EXPECT_STREQ(ctor->initializerColon->text.Text(), ":");
  // The first token inside the body tells which brace was chosen: it would be "a" if the body had
  // been opened at "b_{".
  Token* first = nextSignificant(ctor->body->open());
  EXPECT_STREQ(first->text.Text(), "go");
  EXPECT_TRUE(ctor->declaration->record->isConstructor);
  // Only the declared a_ is a data member; b_ and c_ are merely named in the initialiser list and
  // add nothing.
  ASSERT_EQ(x->variables.Count(), 1);
  EXPECT_STREQ(x->variables[0]->name->text, "a_");
}

// The directive lines carry class heads, open braces and a "case". If their tokens reached the
// parser, Z and W would be counted, and their braces would never be closed.
TEST(ParserTest, PreprocessorAndDirectiveLinesAreInvisible) {
  ParsedText r = parseText("a.h",
                           "#include <a.h>\n"
                           "#pragma once class Z {\n"
                           "#define M class W { case\n"
                           "class X { };\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  EXPECT_EQ(r.model->classCount(), 1);
  EXPECT_NE(r.model->findClass("X"), nullptr);
}

// A text and the complete output expected for it. The struct serves two tests: in the first the
// model must survive the message, in the second it must be null.
struct WarningCase {
  const char* text;
  const char* out;
};

// A keyword the parser cannot place gives a warning and no more. In the row with two "default",
// the first follows "=" and is consumed, so exactly one warning remains.
TEST(ParserTest, UnhandledTokens) {
  const WarningCase cases[] = {
      {"layer", ""},
      {"goto x;", ""},
      {"class X { @ };", ""},
      {"class X { case };", "\na/b.h(1) : warning: unhandled keyword: case"},
      {"class X {\n return };", "\na/b.h(2) : warning: unhandled keyword: return"},
      // default is taken only after "=".
      {"class X { X() = default; default };", "\na/b.h(1) : warning: unhandled keyword: default"},
      // A byte the scanner reported as unknown is said once, there.
      {"$", ""},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedText r = parseText("a/b.h", c.text);
    // Unlike an error, a warning leaves the model in place.
    EXPECT_NE(r.model, nullptr);
    EXPECT_STREQ(r.out.Text(), c.out);
  }
}

// In the GNU form a warning and an error read "file:line: kind: text",
// the file in slashes, each a line of its own on standard error.
TEST(ParserTest, GnuFormOfWarningsAndErrors) {
  // The GNU form is a global setting, so the old value is kept and put back at the end. The checks
  // in between are EXPECTs on purpose to be kept: a failing ASSERT would return early and leave
  // the setting on for later tests.
  bool was = gnuDiagnostics();
  setGnuDiagnostics(true);
  ParsedText warned = parseText("a\\b.h", "class X {\n case };");
  EXPECT_NE(warned.model, nullptr);
  // The backslash of the given path comes out as a slash, and the text has no newline in front,
  // unlike the default form.
  EXPECT_STREQ(warned.err.Text(), "a/b.h:2: warning: unhandled keyword: case\n");
  EXPECT_STREQ(warned.out.Text(), "");
  ParsedText failed = parseText("dir/a.h", "class X {\n}\nint y;");
  EXPECT_EQ(failed.model, nullptr);
  EXPECT_STREQ(failed.err.Text(), "dir/a.h:2: error: missing semicolon after the body of class 'X': write '};'\n");
  EXPECT_STREQ(failed.out.Text(), "");
  setGnuDiagnostics(was);
}

// The word "class" or "struct" alone makes no class: forward declarations, friends, enums,
// variables of a struct type, unnamed structs and template parameters must all leave the count at
// zero.
TEST(ParserTest, ClassesNeedABody) {
  const char* const noClass[] = {"class X;", "struct stat st;", "friend class X;",
                                 "enum class E : int { A, B };", "typedef struct { int a; } T;",
                                 "class X* p;", "template <class T> void f(T t);"};
  for (const char* text : noClass) {
    SCOPED_TRACE(text);
    ParsedText r = parseText("a.h", text);
    ASSERT_NE(r.model, nullptr);
    EXPECT_EQ(r.model->classCount(), 0);
  }
  // In "class GTEST_API_ Shown" the name is the last word before the ":", not the macro after the
  // keyword. In the second line "class U = int" is a template parameter, so the total is two.
  ParsedText r = parseText("a.h",
                           "class GTEST_API_ Shown : public B<C> { };\n"
                           "template <typename T, class U = int> struct Tpl { };\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_NE(r.model->findClass("Shown"), nullptr);
  EXPECT_NE(r.model->findClass("Tpl"), nullptr);
  EXPECT_EQ(r.model->classCount(), 2);
}

// Two tokens that are not in the source come before its first one: an empty whitespace token,
// which is the model's anchor, and then a newline. Code that walks from the start of the unit
// meets both.
TEST(ParserTest, AnchorAndNewlineStartTheUnit) {
  ParsedText r = parseText("a.h", "int x;");
  ASSERT_NE(r.model, nullptr);
  Token* anchor = r.unit->tokens.first();
  EXPECT_EQ(anchor, r.model->anchor);
  EXPECT_EQ(anchor->kind, TokenKind::whitespace);
  EXPECT_EQ(anchor->id, kTokWhitespace);
  EXPECT_STREQ(anchor->text.Text(), "");
  Token* newline = anchor->nextToken();
  EXPECT_STREQ(newline->text.Text(), "\n");
  // The newline comes from no place in the file, so its location is null; code that reads a
  // location must allow for that.
  EXPECT_EQ(newline->location.Get(), nullptr);
  // The file itself is a node with an opening token like a block, and the added newline plays the
  // part of the "{".
  EXPECT_EQ(r.model->fileNode->open(), newline);
  EXPECT_STREQ(newline->nextToken()->text.Text(), "int");
  EXPECT_STREQ(r.model->lastToken->text.Text(), ";");
}

// A null model therefore does not have to mean a reported error; an empty text gives one as well.
TEST(ParserTest, EmptyUnitHasNoModel) {
  ParsedText r = parseText("a.h", "");
  EXPECT_EQ(r.model, nullptr);
}

// A block a macro opens at file level ("NS {", "NS(a) {") is read like a
// namespace's body: its class is found, and the block knows its macro. A
// name with a group and a body after a type is still a function.
TEST(ParserTest, BlocksThatAMacroOpensHoldClasses) {
  ParsedText r = parseText("a.h",
                           "NS_BEGIN {\nclass X {\n};\n}\n"
                           "OPEN(a, b) {\nclass Y {\n};\n}\n"
                           "int f(int) { return 0; }\n");
  ASSERT_NE(r.model, nullptr);
  for (const char* name : {"X", "Y"}) {
    ClassNode* c = r.model->findClass(name);
    ASSERT_NE(c, nullptr) << name;
    ASSERT_NE(c->parent, nullptr);
    // The kind is checked before the cast below, since static_cast does not test what the node
    // really is.
    ASSERT_EQ(c->parent->kind, kNodeBlock);
    auto* block = static_cast<BlockNode*>(c->parent);
    ASSERT_NE(block->macro, nullptr);
    // For "OPEN(a, b) {" the macro is the name before the group, not a token of the group.
    EXPECT_STREQ(block->macro->text.Text(), name[0] == 'X' ? "NS_BEGIN" : "OPEN");
  }
  // The one definition is f. "OPEN(a, b) {" has the look of a function with a body, but no type
  // stands before it.
  EXPECT_EQ(r.model->definitions.Count(), 1);
}

// Definitions that every unit including the file may hold need no
// declaration: no warning for them.
TEST(ParserTest, InlineAndTemplateDefinitionsNeedNoDeclaration) {
  ParsedText r = parseText("a.h",
                           "inline void i() { }\n"
                           "template <typename T>\nvoid j(T) { }\n"
                           "constexpr int k() { return 1; }\n"
                           "namespace n { inline int operator|(int a, X) { return a; } }\n");
  ASSERT_NE(r.model, nullptr);
  // A plain "void h() { }" with no earlier declaration does give a warning, as the next test
  // shows; inline, template and constexpr are what keep these quiet.
  EXPECT_STREQ(r.out.Text(), "");
}

// Definitions are matched to earlier declarations by owner and signature, both for members written
// outside their class and for free functions. Only h has nothing to match.
TEST(ParserTest, DefinitionsFindTheirDeclarations) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  void f(int a);\n"
                           "  void f(double);\n"
                           "  int get() const;\n"
                           "};\n"
                           "void X::f(int b) { }\n"
                           "int X::get() const { return 1; }\n"
                           "void g();\n"
                           "void g() { }\n"
                           "void h() { }\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), ": warning: definition of h without declaration");
  ClassNode* x = r.model->findClass("X");
  // Two overloads of f and get. The definitions outside the class attach to these records and add
  // none.
  ASSERT_EQ(x->functions.Count(), 3);
  FunctionRecord* fInt = x->functions[0];
  FunctionRecord* fDouble = x->functions[1];
  ASSERT_NE(fInt->definition, nullptr);
  // "X::f(int b)" fits the first overload only, so f(double) stays without a definition.
  EXPECT_EQ(fDouble->definition, nullptr);
  EXPECT_EQ(fInt->definition->owner, x);
  EXPECT_EQ(fInt->declaration, x->declarations[0]);
  EXPECT_NE(x->functions[2]->definition, nullptr);
  EXPECT_TRUE(x->functions[2]->isConst());
  ASSERT_EQ(x->definitions.Count(), 2);
  // The model's list holds the members' definitions along with the free ones: X::f, X::get, g and
  // h. Its declarations are likewise the two f, get and g.
  EXPECT_EQ(r.model->definitions.Count(), 4);
  // The definitions outside the class are not declarations of their own.
  EXPECT_EQ(r.model->declarations.Count(), 4);
}

// Passing the header's model to the second parse lets X.cpp find the class. The header result has
// to stay alive meanwhile, as its records are looked up and then filled in.
TEST(ParserTest, SourceFileDefinitionsMatchTheHeaderClass) {
  Parser parser;
  ParsedText header = parseText(parser, "X.h", "class X {\npublic:\n  X();\n  ~X();\n  void f(int a);\n};\n");
  ASSERT_NE(header.model, nullptr);
  ParsedText source =
      parseText(parser, "X.cpp", "X::X() { }\nX::~X() { }\nvoid X::f(int n) { }\n", header.model.get());
  ASSERT_NE(source.model, nullptr);
  EXPECT_STREQ(source.out.Text(), "");
  ClassNode* x = header.model->findClass("X");
  ASSERT_EQ(x->functions.Count(), 3);
  EXPECT_TRUE(x->functions[0]->isConstructor);
  EXPECT_TRUE(x->functions[1]->isDestructor);
  // These are the header's records, changed by parsing the source file: each now has its
  // definition, and its access is still the one from the class body.
  for (FunctionRecord* f : x->functions) {
    EXPECT_NE(f->definition, nullptr) << f->name->text;
    EXPECT_EQ(f->access, kAccessPublic);
  }
  // The definitions are listed in the model of the file that contains them, although the records
  // they complete belong to the header.
  EXPECT_EQ(source.model->definitions.Count(), 3);
}

TEST(ParserTest, RecordsCarryKindAccessFlagsAndSignature) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  int hidden();\n"
                           "protected:\n"
                           "  virtual const std::string& name(const char* p, int n[]) const = 0;\n"
                           "public:\n"
                           "  static X* make(std::map<int, int> m, unsigned int u);\n"
                           "  inline bool operator==(const X& o) const;\n"
                           "  operator bool() const;\n"
                           "  int operator()(int a, int b);\n"
                           "};\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  ClassNode* x = r.model->findClass("X");
  ASSERT_EQ(x->functions.Count(), 6);
  FunctionRecord* const* f = x->functions.begin();
  // Nothing has been said about access yet at this point of the body, so the class default
  // applies.
  EXPECT_EQ(f[0]->access, kAccessPrivate);
  EXPECT_EQ(f[1]->access, kAccessProtected);
  EXPECT_TRUE(f[1]->isVirtual());
  EXPECT_TRUE(f[1]->isConst());
  ASSERT_EQ(f[1]->signature.parameters.Count(), 2);
  EXPECT_STREQ(f[1]->signature.parameters[0].type->text, "char");
  // The modifiers pack flags and a pointer count into one number. "const char* p" gives the const
  // flag plus a count of 1 in the pointer bits, while the type text is the bare "char".
  EXPECT_EQ(f[1]->signature.parameters[0].modifiers, kModifierConst | (1u << kModifierPointerShift));
  EXPECT_STREQ(f[1]->signature.parameters[1].type->text, "int");
  // "int n[]" is stored like "int*", with a pointer count of 1, as C++ treats array parameters.
  EXPECT_EQ(f[1]->signature.parameters[1].modifiers, 1u << kModifierPointerShift);
  EXPECT_EQ(f[2]->access, kAccessPublic);
  EXPECT_TRUE(f[2]->isStatic());
  ASSERT_EQ(f[2]->signature.parameters.Count(), 2);  // the template's comma separates nothing
  EXPECT_STREQ(f[2]->signature.parameters[0].type->text, "std::map<int,int>");
  EXPECT_STREQ(f[2]->signature.parameters[1].type->text, "unsigned int");
  EXPECT_STREQ(f[3]->name->text, "operator==");
  EXPECT_TRUE(f[3]->isInline());
  // The target type is part of a conversion operator's name.
  EXPECT_STREQ(f[4]->name->text, "operator bool");
  EXPECT_STREQ(f[5]->name->text, "operator()");
  // The first "()" belongs to the name and the second group is the parameter list; mixing them up
  // would give no parameters.
  EXPECT_EQ(f[5]->signature.parameters.Count(), 2);
  for (FunctionRecord* r2 : x->functions) EXPECT_EQ(r2->kind, kFunctionOrdinary);
}

// The parameter names differ, and so does the blank beside the "&", yet both spellings must give
// one signature; otherwise the definition would miss its declaration and a warning would follow.
TEST(ParserTest, SignaturesMatchByTypesNotNames) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "  void f(int a, const T& t);\n"
                           "};\n"
                           "void X::f(int other, const T &u) { }\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  ClassNode* x = r.model->findClass("X");
  EXPECT_EQ(x->functions.Count(), 1);
  EXPECT_NE(x->functions[0]->definition, nullptr);
}

TEST(ParserTest, NamespacesAndNestedClasses) {
  ParsedText r = parseText("a.h",
                           "namespace a::b {\n"
                           "class Outer {\n"
                           "  struct Inner { void g(); };\n"
                           "  void f();\n"
                           "};\n"
                           "void free();\n"
                           "}\n"
                           "void after();\n");
  ASSERT_NE(r.model, nullptr);
  ClassNode* outer = r.model->findClass("Outer");
  ClassNode* inner = r.model->findClass("Inner");
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->outer, outer);
  // The function g belongs to Inner alone and must not also appear among Outer's functions.
  ASSERT_EQ(outer->functions.Count(), 1);
  EXPECT_STREQ(outer->functions[0]->name->text, "f");
  ASSERT_EQ(inner->functions.Count(), 1);
  ASSERT_EQ(r.model->declarations.Count(), 4);
  // Declarations are listed in source order: g, f, free, after. Entry 2 is inside a::b, and entry
  // 3 comes after its closing brace, so it has no namespace.
  EXPECT_NE(r.model->declarations[2]->ownerNamespace, nullptr);
  EXPECT_EQ(r.model->declarations[3]->ownerNamespace, nullptr);
}

// Each of the first three lines has a name followed by a group in parentheses, the shape of a
// function declaration, but none declares a function.
TEST(ParserTest, NewAndInitialisersAreNoDeclarations) {
  ParsedText r = parseText("a.h",
                           "X* p = new X(3);\n"
                           "int v = f(2);\n"
                           "typedef int (*fp)(int);\n"
                           "MACRO(x) int real(int a);\n");
  ASSERT_NE(r.model, nullptr);
  ASSERT_EQ(r.model->declarations.Count(), 1);
  EXPECT_STREQ(r.model->declarations[0]->nameText(), "real");
  // The macro call before the type is left out of the return type.
  EXPECT_STREQ(r.model->declarations[0]->returnType.text(), "int");
}


// The function records of a class in order, each name followed by "{}"
// when it has a definition, joined by ","; and its data members.
std::string functionsOf(const ClassNode* c) {
  std::string s;
  for (FunctionRecord* f : c->functions) {
    if (!s.empty()) s += ",";
    s += f->name->text;
    if (f->definition) s += "{}";
  }
  return s;
}

std::string variablesOf(const ClassNode* c) {
  std::string s;
  for (VariableNode* v : c->variables) {
    if (!s.empty()) s += ",";
    s += v->name->text;
  }
  return s;
}

// The members are pasted into a class X, and the records found are compared as text. "f,g{}" means
// that f is only declared and g has a definition.
struct MemberCase {
  const char* members;    // the body of class X
  const char* functions;  // functionsOf(X)
  const char* variables;  // variablesOf(X)
};

// Two things are checked for each row: no warning, and exactly the expected members. Defaulted and
// deleted functions carry no "{}", and fields, enum constants and functions of nested types do not
// leak into the lists of X.
TEST(ParserTest, ModernMembersParseQuietlyAndKeepTheModel) {
  const MemberCase cases[] = {
      {"X() = default;\n  X(const X&) = delete;\n  virtual ~X() = default;\n  int n;", "X,X,~X", "n"},
      {"auto size() const -> int { return n; }\n  auto name() -> const char*;\n  int n;", "size{},name", "n"},
      {"decltype(auto) first() { return (v[0]); }\n  int v[2];", "first{}", "v"},
      {"static constexpr long big = 1'000'000;\n"
       "  constexpr int twice(int x) const noexcept { return 2 * x; }\n"
       "  void add(int v) noexcept(true);",
       "twice{},add", "big"},
      {"static_assert(sizeof(int) >= 4, \"int\");\n  int a;", "", "a"},
      {"alignas(16) int aligned = 0;\n  [[maybe_unused]] int b{2};\n  decltype(aligned) c;", "",
       "aligned,b,c"},
      {"[[nodiscard]] int f() const;\n  [[deprecated(\"x\")]] void g() { }", "f,g{}", ""},
      // Braced initialisers and lambdas in initialisers are no blocks.
      {"int a{1};\n  std::vector<int> v{1, 2};\n  int b = {3};\n  int c;", "", "a,v,b,c"},
      {"std::function<int(int)> cb = [](int x) { return x + 1; };\n"
       "  std::function<void()> on{[this] { if (n) return; }};\n"
       "  int after() { return 0; }",
       "after{}", "cb,on"},
      {"void run(std::function<void()> f = [] { go(); }, int k = int{1}) { f(); }\n  int n;", "run{}", "n"},
      {"X() : cb([](int v) { return v; }), n{1} { }\n  std::function<int(int)> cb;\n  int n;", "X{}", "cb,n"},
      // A lambda's body inside a method body does not end the method.
      {"int sum() const {\n    auto add = [&](int v) { s += v; };\n    for (;;) { }\n    return s;\n  }\n"
       "  int next();",
       "sum{},next", ""},
      // Nested types are members.
      {"struct Item { int v = 0; };\n  enum class Mode : int { A, B };\n  enum Old { P, Q };\n"
       "  class Inner { public: int q() const noexcept { return 1; } };\n  int after();",
       "after", ""},
  };
  for (const MemberCase& c : cases) {
    std::string text = std::string("class X {\npublic:\n  ") + c.members + "\n};\n";
    SCOPED_TRACE(text);
    ParsedText r = parseText("a.h", text.c_str());
    ASSERT_NE(r.model, nullptr);
    EXPECT_STREQ(r.out.Text(), "");
    ClassNode* x = r.model->findClass("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(functionsOf(x), c.functions);
    EXPECT_EQ(variablesOf(x), c.variables);
  }
}

TEST(ParserTest, InitialisersAtFileScopeAreNoBlocks) {
  ParsedText r = parseText("a.h",
                           "auto twice = [](int x) { return 2 * x; };\n"
                           "const int table[] = {1'0, 2};\n"
                           "std::vector<int> v{1, 2};\n"
                           "extern \"C\" { int c(); }\n"
                           "int g();\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  // The lambda, the array and the vector yield no function declarations, and their braces do not
  // swallow what follows. The c inside the extern "C" block is listed just like g.
  ASSERT_EQ(r.model->declarations.Count(), 2);
  EXPECT_STREQ(r.model->declarations[0]->nameText(), "c");
  EXPECT_STREQ(r.model->declarations[1]->nameText(), "g");
}

TEST(ParserTest, TrailingReturnTypeIsNoConstQualifier) {
  ParsedText r = parseText("a.h",
                           "class X {\n  auto size() const -> int;\n  auto name() -> const char*;\n};\n"
                           "auto X::size() const -> int { return 0; }\n"
                           "auto X::name() -> const char* { return \"\"; }\n");
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
  ClassNode* x = r.model->findClass("X");
  EXPECT_EQ(functionsOf(x), "size{},name{}");
  // Matching alone would not reveal a misread "const", since the declaration and the definition of
  // name would be misread alike. So the flag is checked directly: size has it, while in name it
  // belongs to the return type.
  EXPECT_TRUE(x->functions[0]->isConst());
  EXPECT_FALSE(x->functions[1]->isConst());
}

TEST(ParserTest, AttributesAndFinalInClassHeads) {
  const char* const heads[] = {
      "class [[nodiscard]] X final : public B {",
      "struct alignas(8) X {",
      "class X final {",
      "struct [[deprecated(\"old\")]] X [[maybe_unused]] : B {",
  };
  for (const char* head : heads) {
    std::string text = std::string(head) + "\n  int f();\n};\n";
    SCOPED_TRACE(text);
    ParsedText r = parseText("a.h", text.c_str());
    ASSERT_NE(r.model, nullptr);
    EXPECT_STREQ(r.out.Text(), "");
    EXPECT_EQ(r.model->classCount(), 1);
    // The name has to be X in each head, not "final", an attribute or "alignas".
    ClassNode* x = r.model->findClass("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(functionsOf(x), "f");
  }
}

TEST(ParserTest, FileEndingInsideABodyIsAnError) {
  const WarningCase cases[] = {
      {"class X {\n  int f();\n",
       "\nd/a.h(1): the body of class 'X' is not closed before the end of the file\n"},
      {"refines class X {\npublic:\n  void f() { }\n",
       "\nd/a.h(1): the body of class 'X' is not closed before the end of the file\n"},
      {"class X {\n  void f() {\n    go();\n",
       "\nd/a.h(2): the body of function 'f' is not closed before the end of the file\n"},
      {"class X {\n  struct Y {\n    int a;\n",
       "\nd/a.h(2): the body of class 'Y' is not closed before the end of the file\n"},
      {"int g();\nint g() {\n  return 1;\n",
       "\nd/a.h(2): the body of function 'g' is not closed before the end of the file\n"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedText r = parseText("d/a.h", c.text);
    EXPECT_EQ(r.model, nullptr);
    EXPECT_STREQ(r.out.Text(), c.out);
  }
  // Blocks that are no bodies may stay open, as before.
  ParsedText r = parseText("d/a.h", "namespace n {\nclass X { };\n");
  // An open namespace is tolerated, unlike an open class or function body.
  EXPECT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
}


std::string repeated(const char* text, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += text;
  return s;
}

// Nesting of every kind is followed up to 1000 levels, which no real code
// reaches; one level more is an error at the line of the token that opens
// it, and the parse stops there: generated or damaged input cannot make
// the parse, nor the composition after it, take time or stack without
// bound (a million nested template arguments took minutes).
TEST(ParserTest, NestingDeeperThanAThousandLevelsIsAnError) {
  struct Shape {
    const char* start;
    int opened;          // levels the start opens
    const char* before;  // repeated to make up the levels
    const char* middle;
    const char* after;   // repeated as often as before
    const char* end;
  } const shapes[] = {
      {"class X {\n", 1, "A<", "int", ">", " m; };"},         // template arguments
      {"\n", 0, "namespace a { ", "", "}", ""},                // namespaces
      {"\n", 0, "struct Y { ", "", "};", ""},                  // classes
      {"class X { void f() {\n", 2, "{", "", "}", "} };"},     // blocks in a body
      {"void f(); void f() {\n", 1, "{", "", "}", "}"},         // the same at file level
      {"class X {\n", 1, "{", "", "}", " };"},                 // blocks in a class
      {"class X {\n int m = ", 1, "(", "1", ")", "; };"},      // parentheses
      {"class X {\n int m", 1, "[", "1", "]", "; };"},         // brackets
      {"class X : public\n", 0, "B<", "int", ">", " { };"},    // a class head's arguments
  };
  for (const Shape& shape : shapes) {
    for (int levels : {1000, 1001}) {
      // The levels opened by the start count towards the limit. For "A<" inside class X that is 1,
      // so 999 repeats reach level 1000 and 1000 repeats reach 1001.
      int n = levels - shape.opened;
      std::string text = std::string(shape.start) + repeated(shape.before, n) + shape.middle +
                         repeated(shape.after, n) + shape.end;
      // The full text runs to thousands of characters, so its beginning has to do as a label.
      SCOPED_TRACE(std::to_string(levels) + ": " + text.substr(0, 40));
      ParsedText r = parseText("d/a.h", text.c_str());
      // At the limit itself only the nesting error is ruled out; other messages and the model are
      // left unchecked.
      if (levels == 1000) {
        EXPECT_EQ(std::string(r.out.Text()).find("nested deeper"), std::string::npos) << r.out.Text();
      } else {
        EXPECT_TRUE(r.model == nullptr);
        EXPECT_STREQ(r.out.Text(), "\nd/a.h(2): nested deeper than 1000 levels\n");
      }
    }
  }
}

// A name is put together token by token; a very long one (a generated
// template argument list) must cost time in proportion to its length.
TEST(ParserTest, LongNamesAreReadWhole) {
  // The list has 200001 arguments but nests just one level inside the class, so its length is
  // tested without touching the nesting limit.
  std::string text = "class X {\n A<" + repeated("int, ", 200000) + "int> m; };";
  ParsedText r = parseText("d/a.h", text.c_str());
  ASSERT_NE(r.model, nullptr);
  EXPECT_STREQ(r.out.Text(), "");
}

}  // namespace
}  // namespace vexa
