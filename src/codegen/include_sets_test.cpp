// Tests of the include sets gathered from a module's tokens, and of the
// include filter.
#include "codegen/include_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/codegen_test_support.h"
#include "codegen/include_filter.h"
#include "project/composed_class.h"

namespace vexa {
namespace {

std::vector<std::string> names(const HashMap<bool>& set) {
  std::vector<std::string> out;
  for (const auto& entry : set) out.emplace_back(entry.key.Text());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> names(const Array<String>& list) {
  std::vector<std::string> out;
  for (const String& s : list) out.emplace_back(s.Text());
  std::sort(out.begin(), out.end());
  return out;
}

class IncludeSetsTest : public CodegenTest {
protected:
  IncludeSetsTest() {
    for (const char* name : {"Shape", "Color", "Pen", "Brush", "Size", "Line", "Ink", "Paper"})
      classes.Slot(name) = new ComposedClass(String(name));
  }
  ~IncludeSetsTest() override {
    for (auto& entry : classes) delete entry.value;
  }
  HashMap<ComposedClass*> classes;
};

const char* kShape =
    "#define PAPER Paper\n"
    "class Shape : public Color {\n"
    "  Pen* pen;\n"
    "  Brush &brush;\n"
    "  Size size;\n"
    "  Shape* self;\n"
    "  friend class Line;\n"
    "  int plain;\n"
    "};\n"
    "void Shape::f() { Ink i; Color c; Pen p; }\n";

TEST_F(IncludeSetsTest, NamesAreSortedByHowTheClassUsesThem) {
  auto unit = scanUnit("A/Shape.h", kShape);
  const Token* classLast = findToken(*unit, ";", 7);
  ASSERT_EQ(std::string("};\n"), std::string(classLast->prevToken()->text.Text()) + ";\n");
  NameUses uses;
  collectNameUses(unit->tokens.first(), classLast, String("Shape"), classes, uses);
  EXPECT_EQ((std::vector<std::string>{"Color", "Size"}), names(uses.value));
  EXPECT_EQ((std::vector<std::string>{"Brush", "Line", "Pen"}), names(uses.reference));
  EXPECT_EQ((std::vector<std::string>{"Color", "Ink", "Pen"}), names(uses.implementation));

  Array<String> header, forward, source;
  source.Append(String("Shape"));
  addNameUses(uses, header, forward, source);
  EXPECT_EQ((std::vector<std::string>{"Color", "Size"}), names(header));
  EXPECT_EQ((std::vector<std::string>{"Brush", "Line", "Pen"}), names(forward));
  EXPECT_EQ((std::vector<std::string>{"Brush", "Ink", "Line", "Pen", "Shape"}), names(source));
  EXPECT_STREQ("Shape", source[0].Text());  // the own header stays first
}

TEST_F(IncludeSetsTest, UsesOfSeveralModulesAddUpAndNamesAreAddedOnce) {
  auto a = scanUnit("A/Shape.h", "class Shape { Pen* p; };");
  auto b = scanUnit("B/Shape.h", "refines class Shape { Pen p; Ink* i; };");
  NameUses uses;
  collectNameUses(a->tokens.first(), a->tokens.last(), String("Shape"), classes, uses);
  collectNameUses(b->tokens.first(), b->tokens.last(), String("Shape"), classes, uses);
  Array<String> header, forward, source;
  header.Append(String("Pen"));
  addNameUses(uses, header, forward, source);
  EXPECT_EQ((std::vector<std::string>{"Pen"}), names(header));
  EXPECT_EQ((std::vector<std::string>{"Ink"}), names(forward));
  EXPECT_EQ((std::vector<std::string>{"Ink"}), names(source));
}

TEST_F(IncludeSetsTest, WithoutAClassDeclarationEverythingIsDeclarationText) {
  auto unit = scanUnit("A/Shape.h", "Pen* helper(Color c);\nInk");
  NameUses uses;
  collectNameUses(unit->tokens.first(), nullptr, String("Shape"), classes, uses);
  EXPECT_EQ((std::vector<std::string>{"Color"}), names(uses.value));
  EXPECT_EQ((std::vector<std::string>{"Ink", "Pen"}), names(uses.reference));
  EXPECT_TRUE(uses.implementation.Count() == 0);
}

// A class Cpen written in the module Pen counts as a use of Pen's class
// under the name as written; "C" and the own class's name, "C" alone and a
// "C" name with no class behind it are no uses.
TEST_F(IncludeSetsTest, CAndAClassNameIsAUseOfThatClass) {
  auto unit = scanUnit("A/Shape.h", "class CShape { CPen pen; CInk* ink; CShape* self; C c; CFoo f; };");
  NameUses uses;
  collectNameUses(unit->tokens.first(), unit->tokens.last(), String("Shape"), classes, uses);
  EXPECT_EQ((std::vector<std::string>{"CPen"}), names(uses.value));
  EXPECT_EQ((std::vector<std::string>{"CInk"}), names(uses.reference));
}

// The product as the filter sees it.
class FakeNames : public IncludeNames {
public:
  bool isKnownName(const String& name) const override {
    return name == "Config" || name == "Kept";
  }
  bool findClass(const String& name, bool& written, String& extension) const override {
    struct Entry {
      const char* name;
      bool written;
      const char* extension;
    };
    static const Entry entries[] = {
        {"Shape", true, "h"}, {"Old", false, "h"},  {"foo", true, "h"},
        {"Trace", true, "ah"}, {"Kept", false, "h"}, {"Cold", false, "h"},
    };
    for (const Entry& e : entries) {
      if (name != e.name) continue;
      written = e.written;
      extension = e.extension;
      return true;
    }
    return false;
  }
};

TEST(IncludeFilterTest, NamesBecomeHeadersOrAreDropped) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"Shape", "Shape.h"},  // a class: its own header extension
      {"Trace", "Trace.ah"},
      {"Old", ""},           // a class not written in this run
      {"Cfoo", "foo.h"},     // "C" + a class
      {"Cold", ""},          // a class itself, not written
      {"Cbar", "Cbar"},      // no class behind the rest
      {"C", "C"},
      {"Config", "Config"},  // a known name stays
      {"Kept", "Kept.h"},    // known, and a class: never dropped
      {"stdio", "stdio"},
  };
  FakeNames product;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.expected, includeName(product, String(c.name)).Text());
  }
}

}  // namespace
}  // namespace vexa
