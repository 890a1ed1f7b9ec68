// CodeLineCounter: which lines count as code.
#include "frontend/code_line_counter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "diagnostics/message_stream.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"

namespace vexa {
namespace {

// Runs short texts through the real scanner and compares the count of the resulting token list
// with the expected number; a second test drives the counter directly to check how finish treats a
// target that already holds a value.
int32_t linesOf(const char* text) {
  Unit unit("a.h");
  MessageStream messages;
  Scanner scanner(&messages);
  scanner.scanText(text, static_cast<uint32_t>(strlen(text)), unit);
  return countCodeLines(unit.tokens.first());
}

TEST(CodeLineCounterTest, Lines) {
  struct Case {
    const char* text;
    int32_t lines;
  } const cases[] = {
      {"int x;\n// note\n#include <a.h>\n", 2},
      {"int a;\n/* one\n two\n three */\nint b;\n", 2},
      {"int a; // and a comment\n", 1},
      {"\n\n   \n", 0},
      {"int a;", 1},  // the last line without a line feed
      {"#define X \\\n  1\nint y;\n", 2},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linesOf(c.text), c.lines);
  }
}

TEST(CodeLineCounterTest, FinishAddsToTheTarget) {
  int32_t target = 5;
  CodeLineCounter counter(&target);
  // No token was counted, so there is no open line to end and 0 is added to the 5.
  counter.finish();
  EXPECT_EQ(target, 5);
}

}  // namespace
}  // namespace vexa
