// Tests of the string literals written for paths.
#include "core/string_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

TEST(StringLiteral, EscapesWhatWouldEndTheLiteralOrTheLine) {
  struct Case {
    std::string text;
    const char* literal;
  };
  // Expected literals are themselves escaped for C++: a line break, value 10, must come out as a
  // backslash and 012. In the tab case a digit follows the escape and must stay separate.
  const Case cases[] = {
      {"", "\"\""},
      {"src/base/Point.h", "\"src/base/Point.h\""},
      {"a b/\xc3\xa9t\xc3\xa9.h", "\"a b/\xc3\xa9t\xc3\xa9.h\""},
      {"say \"hi\"/A.h", "\"say \\\"hi\\\"/A.h\""},
      {"c:\\src\\A.h", "\"c:\\\\src\\\\A.h\""},
      {"x\ny", "\"x\\012y\""},
      {"x\r\n#error y", "\"x\\015\\012#error y\""},
      {"tab\t1", "\"tab\\0111\""},
      {std::string("nul\0z", 5), "\"nul\\000z\""},
      {"\x1f\x7f", "\"\\037\\177\""},
      {"\\\"", "\"\\\\\\\"\""},
  };
  for (const Case& c : cases) {
    // Starting from a non-empty text shows that the literal is appended.
    String out("#line 1 ");
    appendStringLiteral(out, c.text.c_str(), static_cast<uint32_t>(c.text.size()));
    // Compares by length, so a zero byte left in the output would not hide what follows it.
    EXPECT_EQ(std::string(out.Text(), out.Length()), std::string("#line 1 ") + c.literal) << c.text;
  }
  EXPECT_EQ(std::string(stringLiteral(String("a\"b")).Text()), "\"a\\\"b\"");
}

}  // namespace
}  // namespace vexa
