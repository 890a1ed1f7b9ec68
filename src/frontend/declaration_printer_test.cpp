// DeclarationPrinter: declaration texts from parsed sources, and a class
// printed from the model that g++ must accept.
#include "frontend/declaration_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/parse_fixture.h"

namespace vexa {
namespace {

// The declaration text of the n-th function of class X in the source.
std::string declaration(const char* source, int n, bool raw) {
  ParsedText r = parseText("a.h", source);
  // EXPECT is used because ASSERT works only in functions that return void; the early returns keep
  // a null model or class from being dereferenced.
  EXPECT_NE(r.model, nullptr);
  if (!r.model) return "";
  ClassNode* x = r.model->findClass("X");
  EXPECT_NE(x, nullptr);
  if (!x || n >= x->functions.Count()) return "";
  // The characters are copied into the std::string before the temporary String is destroyed.
  return declarationText(*x->functions[n], raw).Text();
}

// One member as source text, then the expected declaration text with raw set and with raw unset.
// The two differ only where the member is declared virtual.
struct TextCase {
  const char* member;
  const char* raw;
  const char* tidy;
};

TEST(DeclarationPrinterTest, DeclarationTexts) {
  const TextCase cases[] = {
      // A constructor has no type and no leading blank.
      {"X(int a, const char* s);", "X(int a, const char* s)", "X(int a, const char* s)"},
      {"static T* make(int n);", "static T* make(int n)", "static T* make(int n)"},
      {"virtual const T& d(int x);", "virtual const T& d(int x)", "const T& d(int x)"},
      {"virtual ~X();", "virtual ~X()", "~X()"},
      {"int get() const;", "int get() const", "int get() const"},
      // Default arguments are left out: the text must also serve as the
      // head of a definition.
      {"void f(int a = 3, std::string s = \"x\");", "void f(int a, std::string s)",
       "void f(int a, std::string s)"},
      {"std::vector<int> items(std::map<K, V> const& m);",
       "std::vector<int> items(std::map<K, V> const& m)",
       "std::vector<int> items(std::map<K, V> const& m)"},
      {"void g(int virtualSize);", "void g(int virtualSize)", "void g(int virtualSize)"},
      {"void cb(void (*fn)(int), int* p[]);", "void cb(void (*fn)(int), int* p[])",
       "void cb(void (*fn)(int), int* p[])"},
      {"void none(void);", "void none()", "void none()"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.member);
    // Every member gets a class of its own, so the function asked for is at index 0.
    std::string source = std::string("class X {\n") + c.member + "\n};\n";
    EXPECT_EQ(declaration(source.c_str(), 0, true), c.raw);
    EXPECT_EQ(declaration(source.c_str(), 0, false), c.tidy);
  }
}

TEST(DeclarationPrinterTest, TidyText) {
  EXPECT_STREQ(tidyDeclarationText("virtual   ").Text(), "");
  // Taking the word out leaves " \t  int   f()\r\n", joining blanks gives " \t int f()\r\n", and
  // the trim removes the mixed white space at both ends.
  EXPECT_STREQ(tidyDeclarationText(" \tvirtual  int   f()\r\n").Text(), "int f()");
  EXPECT_STREQ(tidyDeclarationText("int isvirtual()").Text(), "int isvirtual()");
}

TEST(DeclarationPrinterTest, ClassesAndMembers) {
  ParsedText r = parseText("a.h",
                           "class X {\n"
                           "public:\n"
                           "  int f(int a) { return a; }\n"
                           "  void g();\n"
                           "private:\n"
                           "  int n_;\n"
                           "};\n"
                           "class Y : public X, B { };\n");
  ASSERT_NE(r.model, nullptr);
  ClassNode* x = r.model->findClass("X");
  ClassNode* y = r.model->findClass("Y");
  DeclarationPrinter& printer = DeclarationPrinter::instance();
  String text;
  printer.printClass(*x, text);
  // The line feed after the brace of f comes from printBody; the blank before return is the first
  // token of the source body.
  EXPECT_STREQ(text.Text(),
               "class X{\n"
               "public: int f(int a){\n return a; }\n"
               "public: void g()\n"
               "private: int n_;\n"
               "};\n");
  text.Clear();
  printer.printClass(*y, text);
  // B was written without an access word and still prints as public.
  EXPECT_STREQ(text.Text(), "class Y : public X, public B{\n};\n");

  printer.printBodies = false;
  text.Clear();
  printer.printMember(*x->declarations[0], text);
  // This is the process-wide printer, so the flag goes back at once; otherwise later prints in the
  // same process would lack their bodies.
  printer.printBodies = true;
  EXPECT_STREQ(text.Text(), "public: int f(int a);");

  // A separate object with its own settings, so nothing done to the shared printer affects it.
  BaseDeclarationPrinter base;
  text.Clear();
  base.printClass(*y, text);
  EXPECT_STREQ(text.Text(), "class Y{\n};\n");
  text.Clear();
  // The three calls append to the same text: "B", then "<protected> ", then "void g();". The label
  // comes from the printAccess call alone, as the base form of printMember writes none and g
  // itself is public.
  base.printBase(*y->bases[1], text);
  base.printAccess(kAccessProtected, text);
  base.printMember(*x->declarations[1], text);
  EXPECT_STREQ(text.Text(), "B<protected> void g();");
  EXPECT_STREQ(nodeText(nullptr).Text(), "<NULL>");
}

// A class printed from the model is C++ that g++ compiles and runs.
TEST(DeclarationPrinterTest, PrintedClassCompiles) {
  // The assignment inside the constructor body is needed: printBody writes only what stands
  // between the braces, so the initializer `w_(w)` is not in the printed class and w_ would stay
  // unset.
  ParsedText r = parseText("Shape.h",
                           "class Shape : public Base {\n"
                           "public:\n"
                           "  Shape(int w) : w_(w) { w_ = w; }\n"
                           "  virtual ~Shape() { }\n"
                           "  static Shape* make(int w) { return new Shape(w); }\n"
                           "  virtual const int& width() const { return w_; }\n"
                           "  int area(int h, const char* label = \"x\") { return w_ * h + (label ? 0 : 1); }\n"
                           "private:\n"
                           "  int w_;\n"
                           "};\n");
  ASSERT_NE(r.model, nullptr);
  // The printed class derives from Base, so a definition of it has to come first in the generated
  // source.
  String text("struct Base {};\n");
  DeclarationPrinter::instance().printClass(*r.model->findClass("Shape"), text);
  // The label is passed explicitly because default arguments are not printed. With w_ = 3, area
  // gives 3 * 2 + 0 = 6 and width gives 3, so the sum is 9 and the program returns 0.
  text += "int main() { Shape* s = Shape::make(3); int a = s->area(2, \"y\") + s->width(); delete s; return a == 9 ? 0 : 1; }\n";
  std::string dir = testing::TempDir();
  std::string source = dir + "printed_class.cpp";
  std::string binary = dir + "printed_class";
  FILE* f = fopen(source.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(text.Text(), f);
  fclose(f);
  // Compiler errors are sent to standard output along with the rest; g++ must be found on the
  // path.
  std::string compile = "g++ -std=c++17 -o " + binary + " " + source + " 2>&1";
  // Stops the test here on failure, so a missing or stale binary is not run, and shows the
  // generated source.
  ASSERT_EQ(system(compile.c_str()), 0) << text.Text();
  EXPECT_EQ(system(binary.c_str()), 0);
}

}  // namespace
}  // namespace vexa
