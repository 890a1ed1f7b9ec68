// Tests of the names the option namespace accepts.
#include "driver/namespace_name.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(NamespaceName, IdentifiersAndNestedNamesThatAreNoKeywords) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // "classes" and "int8" begin with keywords and must still pass, since only whole parts are
  // compared. "a\n#error" stands for a value that would start a preprocessor line of its own in
  // the generated code.
  const Case cases[] = {
      {"shapes", true},   {"_x1", true},       {"a::b", true},      {"Ab::c_d::E9", true},
      {"classes", true},  {"int8", true},      {"", false},         {"a b", false},
      {"1x", false},      {"class", false},    {"a::int", false},   {"and", false},
      {"a::", false},     {"::a", false},      {"a:b", false},      {"a:::b", false},
      {"a-b", false},     {"a.b", false},      {"a::::b", false},   {"\xc3\xa9", false},
      {"a\n#error", false},
  };
  // The text is added to the failure message because all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(isNamespaceName(String(c.text)), c.accepted) << c.text;
}

}  // namespace
}  // namespace vexa
