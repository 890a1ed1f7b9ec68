// Tests of reading and editing constructor initializer lists on parsed
// classes: the unit's text after each edit, written by hand.
#include "codegen/initializer_list.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/parse_fixture.h"

namespace vexa {
namespace {

// Parses short class texts, runs one edit on a constructor's initializer list and compares the
// whole printed unit, so blanks left behind or lost count as well. Constructors are picked by
// their position among the model's definitions. The expected texts begin with a line break that
// the parsed text does not have.
std::string textOf(const Unit& unit) {
  String s;
  StringOutput out(s);
  unit.print(out);
  return std::string(s.Text(), s.Length());
}

FunctionDefinition* definition(const ParsedText& p, int i) { return p.model->definitions[i]; }

// The three items cover a super call, a braced initializer and nested parentheses. The comma in
// f(a, 2) stands at depth 1 and must not split the third item.
TEST(InitializerListTest, ItemsWithTheirNames) {
  ParsedText p = parseText("S.h", "class S {\n  S(int a) : super(a), x{a}, y(f(a, 2)) { }\n};\n");
  ASSERT_TRUE(p.model);
  Array<Initializer> items = readInitializers(*definition(p, 0));
  ASSERT_EQ(3, items.Count());
  EXPECT_EQ(std::string("super"), items[0].name->text.Text());
  EXPECT_EQ(std::string("x"), items[1].name->text.Text());
  EXPECT_EQ(std::string("}"), items[1].last->text.Text());
  EXPECT_EQ(std::string("y"), items[2].name->text.Text());
  EXPECT_EQ(std::string(")"), items[2].last->text.Text());
}

// The cases take the first, a middle, the last and the only item, since the separator removed with
// it differs. For the only item the colon goes too, and the blanks on both sides of it stay, hence
// two blanks before the brace.
TEST(InitializerListTest, RemovingOneItemKeepsTheListValid) {
  const struct {
    const char* constructor;
    int index;
    const char* expected;
  } cases[] = {
      {"S(int a) : super(a), x(a), y(2) { }", 0, "S(int a) : x(a), y(2) { }"},
      {"S(int a) : x(a), super(a), y(2) { }", 1, "S(int a) : x(a), y(2) { }"},
      {"S(int a) : x(a), super(a) { }", 1, "S(int a) : x(a) { }"},
      {"S(int a) : super(a) { }", 0, "S(int a)  { }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.constructor);
    std::string text = std::string("class S {\n  ") + c.constructor + "\n};\n";
    ParsedText p = parseText("S.h", text.c_str());
    ASSERT_TRUE(p.model);
    removeInitializer(*definition(p, 0), c.index);
    EXPECT_EQ(std::string("\nclass S {\n  ") + c.expected + "\n};\n", textOf(*p.unit));
  }
}

TEST(InitializerListTest, MovingAListJoinsOrMakesTheOtherList) {
  ParsedText p = parseText("S.h",
                           "class S {\n  S(int a) : x(a), y(1) { }\n  S(int a, int b) : z(b) { }\n"
                           "  S(char c) { }\n};\n");
  ASSERT_TRUE(p.model);
  // The target already has a list, so the items join behind z(b). The emptied constructor keeps
  // three blanks: those before and after its colon and the one before its brace.
  moveInitializers(*definition(p, 0), *definition(p, 1));
  EXPECT_EQ(
      "\nclass S {\n  S(int a)   { }\n  S(int a, int b) : z(b), x(a), y(1) { }\n  S(char c) { }\n};\n",
      textOf(*p.unit));
  EXPECT_TRUE(readInitializers(*definition(p, 0)).IsEmpty());
  // Here the target has no list and must be given its own colon; the items moved by the first call
  // travel on in the same order.
  moveInitializers(*definition(p, 1), *definition(p, 2));
  EXPECT_EQ(
      "\nclass S {\n  S(int a)   { }\n  S(int a, int b)   { }\n  S(char c) : z(b), x(a), y(1) { }\n};\n",
      textOf(*p.unit));
  // Reading the list again shows that the new colon was stored in the definition and not just
  // printed.
  EXPECT_EQ(3, readInitializers(*definition(p, 2)).Count());
}

}  // namespace
}  // namespace vexa
