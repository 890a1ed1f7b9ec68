// Tests of Unit: printing with the source-file comment and line
// directives, range printing and cloning.
#include "frontend/unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "diagnostics/message_stream.h"
#include "frontend/scanner.h"
#include "frontend/token_kind.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Appends a token with the given text, placed on `line` of `file` (no
// position when line is 0, as for generated text).
Token* add(Unit& unit, const char* text, int32_t line, const char* file = "u.h") {
  Token* t = new Token(50, TokenKind::identifier, text);
  if (line) t->location = new PooledLocation(DString(file), line);
  unit.tokens.append(t);
  return t;
}

std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

TEST(UnitTest, PrintsTokensWithoutDirectivesByDefault) {
  Unit unit("u.h");
  add(unit, "a", 4);
  add(unit, "b", 9);
  EXPECT_EQ(str(unit.text()), "ab");
}

TEST(UnitTest, DirectiveCases) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> tokens;
    bool comment;
    const char* expected;
  } rows[] = {
      {"first token on line 12", {{"x", 12}, {" ", 12}, {"y", 12}}, false,
       "#line 12 \"u.h\"\nx y"},
      {"with the source file comment", {{"x", 12}}, true,
       "//SourceFile: \"u.h\"\n#line 12 \"u.h\"\nx"},
      {"lines 4 and 5", {{"a", 4}, {"b", 5}}, false, "#line 4 \"u.h\"\nab"},
      {"lines 4 and 7", {{"a", 4}, {"b", 7}}, false, "#line 4 \"u.h\"\na\n#line 7 \"u.h\"\nb"},
      {"going back a line", {{"a", 4}, {"b", 3}}, false, "#line 4 \"u.h\"\na\n#line 3 \"u.h\"\nb"},
      {"a generated token between", {{"a", 4}, {"g", 0}, {"b", 4}}, false,
       "#line 4 \"u.h\"\nag\n#line 4 \"u.h\"\nb"},
      {"generated tokens only", {{"g", 0}, {"h", 0}}, false, "gh"},
      {"first token generated", {{"g", 0}, {"a", 2}}, true,
       "//SourceFile: \"u.h\"\ng\n#line 2 \"u.h\"\na"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Unit unit("u.h");
    unit.writeLineDirectives = true;
    unit.writeSourceFileComment = r.comment;
    for (const auto& [text, line] : r.tokens) add(unit, text, line);
    EXPECT_EQ(str(unit.text()), r.expected);
  }
}

TEST(UnitTest, ADirectiveNamesTheFileOfTheNextToken) {
  Unit unit("u.h");
  unit.writeLineDirectives = true;
  add(unit, "a", 4);
  add(unit, "b", 5, "other.h");
  EXPECT_EQ(str(unit.text()), "#line 4 \"u.h\"\na\n#line 5 \"other.h\"\nb");
}

TEST(UnitTest, AnAnonymousUnitHasNoHeader) {
  Unit unit;
  unit.writeLineDirectives = true;
  unit.writeSourceFileComment = true;
  add(unit, "a", 4);
  EXPECT_EQ(str(unit.text()), "a");
}

// A directive names the line on which the next token starts, so that the
// text after it, line feeds of that token included, keeps its source lines.
TEST(UnitTest, DirectivesCountTheLineFeedsOfTheNextToken) {
  Unit unit("u.h");
  unit.writeLineDirectives = true;
  Token* a = add(unit, "a", 1);
  (void)a;
  unit.tokens.append(new Token(200, TokenKind::whitespace, "\n\n\n"));
  unit.tokens.last()->location = new PooledLocation(DString("u.h"), 4);
  add(unit, "b", 4);
  EXPECT_EQ(str(unit.text()), "#line 1 \"u.h\"\na\n\n\nb");
  // A gap before a token that holds line feeds.
  Unit gap("u.h");
  gap.writeLineDirectives = true;
  add(gap, "a", 1);
  gap.tokens.append(new Token(200, TokenKind::whitespace, "\n  "));
  gap.tokens.last()->location = new PooledLocation(DString("u.h"), 9);
  add(gap, "b", 9);
  EXPECT_EQ(str(gap.text()), "#line 1 \"u.h\"\na\n#line 8 \"u.h\"\n\n  b");
}

TEST(UnitTest, PrintsARange) {
  Unit unit("u.h");
  Token* a = add(unit, "a", 1);
  Token* b = add(unit, "b", 1);
  Token* c = add(unit, "c", 1);
  add(unit, "d", 1);
  String s;
  StringOutput out(s);
  unit.print(out, b, c);
  EXPECT_EQ(str(s), "bc");
  String rest;
  StringOutput restOut(rest);
  unit.print(restOut, c, nullptr);
  EXPECT_EQ(str(rest), "cd");
  (void)a;
}

TEST(UnitTest, CloneIsDeep) {
  Unit unit("u.h");
  unit.setSecondText("second");
  unit.writeLineDirectives = true;
  add(unit, "a", 3);
  Unit* copy = unit.clone();
  EXPECT_FALSE(copy->isFile());
  EXPECT_EQ(str(copy->name()), "u.h");
  EXPECT_EQ(str(copy->secondText()), "second");
  EXPECT_TRUE(copy->writeLineDirectives);
  EXPECT_FALSE(copy->writeSourceFileComment);
  ASSERT_EQ(copy->tokens.count(), 1);
  EXPECT_NE(copy->tokens.first(), unit.tokens.first());
  EXPECT_EQ(str(copy->text()), str(unit.text()));
  delete copy;
  unit.setName(nullptr);
  EXPECT_FALSE(unit.hasName());
}

// A file printed as it was scanned needs no directive after the first:
// line feeds of comments, whitespace and continuations keep it in step.
TEST(UnitTest, AScannedFileNeedsOneDirective) {
  String text;
  ASSERT_TRUE(readWholeFile(VEXA_TEST_DATA "/scanner/layered.h", text));
  MessageStream messages(stderr);
  Scanner scanner(&messages);
  Unit unit("layered.h");
  scanner.scanText(text.Text(), text.Length(), unit);
  String plain = unit.text();
  unit.writeLineDirectives = true;
  EXPECT_EQ(str(unit.text()), "#line 1 \"layered.h\"\n" + str(plain));
}

// A scanned file printed with directives, after a range of it was taken
// out, still names the right source lines: g++ expands __LINE__ to them.
TEST(UnitTest, LineDirectivesHoldForTheCompiler) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  const char source[] =
      "int a = __LINE__;\n"
      "/* two\n"
      "   lines */ int b = __LINE__;\n"
      "int dropped1;\n"
      "int dropped2;\n"
      "int dropped3;\n"
      "\n"
      "  int c = __LINE__;\n"
      "int d = \\\n"
      "  __LINE__; int e = __LINE__;\n";
  MessageStream messages(stderr);
  Scanner scanner(&messages);
  Unit unit("src.cpp");
  scanner.scanText(source, sizeof(source) - 1, unit);
  unit.writeLineDirectives = true;
  // Take out "int dropped1;\nint dropped2;\nint dropped3;" (lines 4 to 6).
  Token* from = nullptr;
  for (Token* t = unit.tokens.first(); t; t = t->nextToken())
    if (strcmp(t->text.Text(), "dropped1") == 0) from = t->prevToken()->prevToken();
  ASSERT_NE(from, nullptr);
  Token* to = from;
  while (strcmp(to->text.Text(), ";") != 0 || strcmp(to->prevToken()->text.Text(), "dropped3") != 0)
    to = to->nextToken();
  TokenList removed;
  unit.tokens.moveRange(from, to, removed);
  String printed = unit.text();
  String path = dir.path("out.cpp");
  ASSERT_TRUE(writeWholeFile(path.Text(), printed.Text(), printed.Length()));
  std::string command = "g++ -E -P " + std::string(path.Text()) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << out;
  EXPECT_NE(out.find("int a = 1;"), std::string::npos) << out;
  EXPECT_NE(out.find("int b = 3;"), std::string::npos) << out;
  EXPECT_NE(out.find("int c = 8;"), std::string::npos) << out;
  EXPECT_NE(out.find("int e = 10;"), std::string::npos) << out;
}

}  // namespace
}  // namespace vexa
