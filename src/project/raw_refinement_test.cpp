// Tests of finding a refinement in a file that is not composed.
#include "project/raw_refinement.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(RawRefinement, LineAndClassOfTheFirstRefinement) {
  struct Case {
    const char* text;
    int32_t line;
    const char* className;
  };
  const Case cases[] = {
      {"refines class Shape {\n};\n", 1, "Shape"},
      {"// a refinement\n\n#include <x>\nrefines\n  class Shape : public Base {};\n", 4, "Shape"},
      {"// refines class Shape\n/* refines class A\n */ class B {};\n", 0, ""},
      {"const char* s = \"refines class Q\";\nchar c = 'r';\n", 0, ""},
      {"int refines; class X {};\n", 0, ""},
      {"class Shape { int area(); };\n", 0, ""},
  };
  for (const Case& c : cases) {
    String name;
    EXPECT_EQ(refinementLine(String(c.text), &name), c.line) << c.text;
    EXPECT_STREQ(name.Text(), c.className) << c.text;
  }
}

}  // namespace
}  // namespace vexa
