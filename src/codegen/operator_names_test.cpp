// Operator names become one fixed word each; conversions their type's
// words; other names stay as they are.
#include "codegen/operator_names.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Runs operatorIdentifier over a table of symbols, conversions and ordinary names, then asks
// isOperatorName about one operator and one lookalike.
TEST(OperatorNames, EachOperatorHasItsWord) {
  struct Case {
    const char* name;
    const char* identifier;
  } cases[] = {
      {"operator()", "operator_call"},          {"operator ()", "operator_call"},
      {"operator[]", "operator_subscript"},     {"operator==", "operator_equal"},
      {"operator<=", "operator_less_equal"},    {"operator<<", "operator_shift_left"},
      {"operator+=", "operator_plus_assign"},   {"operator->", "operator_arrow"},
      {"operator new[]", "operator_new_array"}, {"operator bool", "operator_bool"},
      {"operator const char*", "operator_const_char_ptr"},
      {"operator std::string", "operator_std_string"},
      {"draw", "draw"},                         {"operatorName", "operatorName"},
  };
  // EXPECT_STREQ compares the characters, not the pointers. A mismatch does not end the loop, and
  // the streamed name tells which row failed.
  for (const Case& c : cases) EXPECT_STREQ(operatorIdentifier(c.name).Text(), c.identifier) << c.name;
  EXPECT_TRUE(isOperatorName("operator=="));
  // Shares its first eight letters with an operator's name, so the answer rests on the character
  // after them.
  EXPECT_FALSE(isOperatorName("operators"));
}

}  // namespace
}  // namespace vexa
