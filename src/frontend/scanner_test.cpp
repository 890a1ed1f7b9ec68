// Tests of the Scanner: ids, kinds and texts of the recognisers' edge
// cases, positions, messages, the character sources, and the round trip
// from a file to its tokens and back to the same text.
#include "frontend/scanner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/memory_file.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

struct Tok {
  int32_t id;
  const char* kind;
  std::string text;
};

bool operator==(const Tok& a, const Tok& b) {
  return a.id == b.id && a.kind == b.kind && a.text == b.text;
}

std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{" << t.id << ", " << (t.kind ? t.kind : "null") << ", \"" << t.text << "\"}";
}

// Short names for the kinds in the tables below.
const char* const kCom = TokenKind::comment;
const char* const kPre = TokenKind::preprocessor;
const char* const kMac = TokenKind::macroOperator;
const char* const kDir = TokenKind::directive;
const char* const kCpp = TokenKind::cpp;
const char* const kKey = TokenKind::keyword;
const char* const kIde = TokenKind::identifier;
const char* const kWs = TokenKind::whitespace;

// A scanner whose messages are kept in memory.
class ScannerTest : public ::testing::Test {
protected:
  void SetUp() override {
    messages_.setOutput(memory_.file());
    unit_.setName("t.h");
  }
  std::string printed() { return memory_.text(); }
  std::vector<Tok> tokensOf(const std::string& text, const char* name = "t.h") {
    unit_.tokens.clear();
    unit_.setName(name);
    scanner_.scanText(text.data(), static_cast<uint32_t>(text.size()), unit_);
    return tokensOf(unit_);
  }
  static std::vector<Tok> tokensOf(const Unit& unit) {
    std::vector<Tok> out;
    for (Token* t = unit.tokens.first(); t; t = t->nextToken())
      out.push_back({t->id, t->kind, std::string(t->text.Text(), t->text.Length())});
    return out;
  }

  MemoryFile memory_;
  MessageStream messages_{nullptr};
  Scanner scanner_{&messages_};
  Unit unit_;
};

struct Case {
  const char* input;
  std::vector<Tok> tokens;
};

const Case kCases[] = {
    // Alternative spellings get their canonical text; true keeps its own.
    {"a and b", {{50, kIde, "a"}, {200, kWs, " "}, {3, kKey, "&&"}, {200, kWs, " "}, {50, kIde, "b"}}},
    {"true", {{10, kKey, "true"}}},
    {"false", {{10, kKey, "false"}}},
    {"throws", {{104, kKey, "throw"}}},
    {"not_eq bitor", {{69, kKey, "!="}, {200, kWs, " "}, {76, kKey, "|"}}},
    {"__inline__ __const", {{53, kKey, "__inline__"}, {200, kWs, " "}, {23, kKey, "__const"}}},
    {"_stdcall __fastcall", {{122, kKey, "_stdcall"}, {200, kWs, " "}, {123, kKey, "__fastcall"}}},
    // The keyword boundary rule.
    {"classes", {{50, kIde, "classes"}}},
    {"class", {{16, kKey, "class"}}},
    {"class_", {{50, kIde, "class_"}}},
    {"int2", {{50, kIde, "int2"}}},
    {"class(", {{16, kKey, "class"}, {73, TokenKind::leftParen, "("}}},
    {"refines super layer", {{131, kKey, "refines"}, {200, kWs, " "}, {133, kKey, "super"},
                             {200, kWs, " "}, {132, kKey, "layer"}}},
    // Aspect words are off.
    {"aspect advice", {{50, kIde, "aspect"}, {200, kWs, " "}, {50, kIde, "advice"}}},
    // Numbers.
    {"0", {{120, kCpp, "0"}}},
    {"00", {{55, kCpp, "00"}}},
    {"1.5", {{44, kCpp, "1.5"}}},
    {".5", {{44, kCpp, ".5"}}},
    {"1e5", {{44, kCpp, "1e5"}}},
    {"12f", {{44, kCpp, "12f"}}},
    {"12fl", {{44, kCpp, "12f"}, {50, kIde, "l"}}},
    {"0xffUL", {{55, kCpp, "0xffUL"}}},
    {"0ff", {{55, kCpp, "0ff"}}},
    {"0e5", {{55, kCpp, "0e5"}}},
    {"0e+5", {{44, kCpp, "0e+5"}}},
    {"0x", {{120, kCpp, "0"}, {50, kIde, "x"}}},
    {"0xg", {{120, kCpp, "0"}, {50, kIde, "xg"}}},
    {"1.", {{44, kCpp, "1."}}},
    {"1.e-3L", {{44, kCpp, "1.e-3L"}}},
    {"3.14f", {{44, kCpp, "3.14f"}}},
    {"1e", {{55, kCpp, "1"}, {50, kIde, "e"}}},
    {"1e+", {{55, kCpp, "1"}, {50, kIde, "e"}, {78, kCpp, "+"}}},
    {"42", {{55, kCpp, "42"}}},
    {"7u 7LL 7lu 7llu 7lul 7Ul", {{55, kCpp, "7u"}, {200, kWs, " "}, {55, kCpp, "7LL"},
                                  {200, kWs, " "}, {55, kCpp, "7lu"}, {200, kWs, " "},
                                  {55, kCpp, "7llu"}, {200, kWs, " "}, {55, kCpp, "7lul"},
                                  {200, kWs, " "}, {55, kCpp, "7Ul"}}},
    {"1uu", {{55, kCpp, "1u"}, {50, kIde, "u"}}},
    // Digit separators belong to the number and keep their place in its
    // text; a quote that does not stand between two digits is none.
    {"1'000'000", {{55, kCpp, "1'000'000"}}},
    {"0x7fff'ffffu", {{55, kCpp, "0x7fff'ffffu"}}},
    {"0b1010'0101", {{55, kCpp, "0b1010'0101"}}},
    {"0'7", {{55, kCpp, "0'7"}}},
    {"3'141.592'6f", {{44, kCpp, "3'141.592'6f"}}},
    {".5'5", {{44, kCpp, ".5'5"}}},
    {"1e1'0", {{44, kCpp, "1e1'0"}}},
    {"0e+1'0 1e-1'0", {{44, kCpp, "0e+1'0"}, {200, kWs, " "}, {44, kCpp, "1e-1'0"}}},
    {"1'a'", {{55, kCpp, "1"}, {15, kCpp, "'a'"}}},
    {"1.'5'", {{44, kCpp, "1."}, {15, kCpp, "'5'"}}},
    {"1''", {{55, kCpp, "1"}, {-2, nullptr, ""}, {-2, nullptr, ""}}},
    // Operators and punctuators, longest match; ".." is two dots.
    {"..", {{32, kCpp, "."}, {32, kCpp, "."}}},
    {"...", {{36, kCpp, "..."}}},
    {"a->*b", {{50, kIde, "a"}, {82, kCpp, "->*"}, {50, kIde, "b"}}},
    {"x.*y", {{50, kIde, "x"}, {33, kCpp, ".*"}, {50, kIde, "y"}}},
    {"::<<=>>=", {{21, kCpp, "::"}, {61, kCpp, "<<="}, {91, kCpp, ">>="}}},
    {"@", {{7, kCpp, "@"}}},
    {"f(a,b)", {{50, kIde, "f"}, {73, TokenKind::leftParen, "("}, {50, kIde, "a"},
                {22, TokenKind::comma, ","}, {50, kIde, "b"}, {18, TokenKind::rightParen, ")"}}},
    {"a+++b", {{50, kIde, "a"}, {52, kCpp, "++"}, {78, kCpp, "+"}, {50, kIde, "b"}}},
    {"x!=~y", {{50, kIde, "x"}, {69, kCpp, "!="}, {105, kCpp, "~"}, {50, kIde, "y"}}},
    // Literals.
    {"\"a\\\"b\"", {{98, kCpp, "\"a\\\"b\""}}},
    {"L\"wide\"", {{98, kCpp, "L\"wide\""}}},
    {"\"two\nlines\"", {{98, kCpp, "\"two\nlines\""}}},
    {"'a' '\\''", {{15, kCpp, "'a'"}, {200, kWs, " "}, {15, kCpp, "'\\''"}}},
    {"L'x'", {{15, kCpp, "L'x'"}}},
    {"Lx", {{50, kIde, "Lx"}}},
    {"''", {{-2, nullptr, ""}, {-2, nullptr, ""}}},
    // Raw string literals are one token each, whatever they hold: quotes,
    // braces, comment openers, backslashes, line breaks.
    {"R\"({\"k\": \"}\"})\";", {{98, kCpp, "R\"({\"k\": \"}\"})\""}, {92, kCpp, ";"}}},
    {"u8R\"x(// } )\" {)x\"", {{98, kCpp, "u8R\"x(// } )\" {)x\""}}},
    {"uR\"(\\)\" UR\"(/*)\" LR\"--()-)--\"",
     {{98, kCpp, "uR\"(\\)\""}, {200, kWs, " "}, {98, kCpp, "UR\"(/*)\""}, {200, kWs, " "},
      {98, kCpp, "LR\"--()-)--\""}}},
    {"R\"(a\\\nb\n#if)\"", {{98, kCpp, "R\"(a\\\nb\n#if)\""}}},
    {"R\"abcdefghijklmnop(x)abcdefghijklmnop\"", {{98, kCpp, "R\"abcdefghijklmnop(x)abcdefghijklmnop\""}}},
    // A line break inside one starts no line for a directive.
    {"R\"(\n)\"#if", {{98, kCpp, "R\"(\n)\""}, {-2, nullptr, ""}, {51, kKey, "if"}}},
    // Not raw: a delimiter of 17 characters or one with a blank, another
    // prefix, a space before the quote.
    {"R\"abcdefghijklmnopq(x)abcdefghijklmnopq\"",
     {{50, kIde, "R"}, {98, kCpp, "\"abcdefghijklmnopq(x)abcdefghijklmnopq\""}}},
    {"R\"a b(x)a b\"", {{50, kIde, "R"}, {98, kCpp, "\"a b(x)a b\""}}},
    {"xR\"(a)\" R \"b\"", {{50, kIde, "xR"}, {98, kCpp, "\"(a)\""}, {200, kWs, " "}, {50, kIde, "R"},
                            {200, kWs, " "}, {98, kCpp, "\"b\""}}},
    // Whitespace: a vertical tab is not whitespace.
    {" \t\f\r\n", {{200, kWs, " \t\f\r\n"}}},
    {"\v", {{-2, nullptr, ""}}},
    // Preprocessor lines: the word with its blanks, then ordinary tokens
    // and the macro operators.
    {"  #  define X 1\n", {{3, kPre, "  #  define"}, {200, kWs, " "}, {50, kIde, "X"},
                           {200, kWs, " "}, {55, kCpp, "1"}, {200, kWs, "\n"}}},
    {"#define J(a) a##a #a\n", {{3, kPre, "#define"}, {200, kWs, " "}, {50, kIde, "J"},
                                {73, TokenKind::leftParen, "("}, {50, kIde, "a"},
                                {18, TokenKind::rightParen, ")"}, {200, kWs, " "},
                                {50, kIde, "a"}, {501, kMac, "##"}, {50, kIde, "a"},
                                {200, kWs, " "}, {500, kMac, "#"}, {50, kIde, "a"},
                                {200, kWs, "\n"}}},
    {"x # y", {{50, kIde, "x"}, {200, kWs, " "}, {-2, nullptr, ""}, {200, kWs, " "}, {50, kIde, "y"}}},
    {"#ifdefX", {{11, kPre, "#ifdef"}, {50, kIde, "X"}}},
    {"#include_next <a>", {{14, kPre, "#include_next"}, {200, kWs, " "}, {58, kCpp, "<"},
                           {50, kIde, "a"}, {49, kCpp, ">"}}},
    {"#import\n#undef", {{13, kPre, "#import"}, {200, kWs, "\n"}, {21, kPre, "#undef"}}},
    {"\t#\tif", {{10, kPre, "\t#\tif"}}},
    // Directive lines: every token to the newline is of kind Directive and
    // keeps its text.
    {"#pragma once\nint", {{1, kDir, "#pragma"}, {200, kDir, " "}, {50, kDir, "once"},
                           {200, kDir, "\n"}, {54, kKey, "int"}}},
    {"# 12 \"f.h\"\n", {{0, kDir, "# "}, {55, kDir, "12"}, {200, kDir, " "}, {98, kDir, "\"f.h\""},
                        {200, kDir, "\n"}}},
    {"#line 3 and", {{3, kDir, "#line"}, {200, kDir, " "}, {55, kDir, "3"}, {200, kDir, " "},
                     {3, kDir, "and"}}},
    {"#ident /*c*/ x", {{2, kDir, "#ident"}, {200, kDir, " "}, {257, kCom, "/*"}, {259, kCom, "c"},
                        {258, kCom, "*/"}, {200, kDir, " "}, {50, kDir, "x"}}},
    {"#pragma $", {{1, kDir, "#pragma"}, {200, kDir, " "}, {-2, kDir, "$"}}},
    // A directive is only recognised at the start of a line.
    {"x #define", {{50, kIde, "x"}, {200, kWs, " "}, {-2, nullptr, ""}, {50, kIde, "define"}}},
    // Comments.
    {"/* a\n b */", {{257, kCom, "/*"}, {259, kCom, " a\n"}, {259, kCom, " b "}, {258, kCom, "*/"}}},
    {"/**/", {{257, kCom, "/*"}, {258, kCom, "*/"}}},
    {"/***/", {{257, kCom, "/*"}, {259, kCom, "*"}, {258, kCom, "*/"}}},
    {"/* * / **/x", {{257, kCom, "/*"}, {259, kCom, " * / *"}, {258, kCom, "*/"}, {50, kIde, "x"}}},
    {"/*\n\n*/", {{257, kCom, "/*"}, {259, kCom, "\n"}, {259, kCom, "\n"}, {258, kCom, "*/"}}},
    {"// x\ny", {{256, kCom, "//"}, {259, kCom, " x"}, {200, kWs, "\n"}, {50, kIde, "y"}}},
    {"//\ny", {{256, kCom, "//"}, {200, kWs, "\n"}, {50, kIde, "y"}}},
    {"// /* x", {{256, kCom, "//"}, {259, kCom, " /* x"}}},
    {"/* // */", {{257, kCom, "/*"}, {259, kCom, " // "}, {258, kCom, "*/"}}},
    {"a/b/=c", {{50, kIde, "a"}, {29, kCpp, "/"}, {50, kIde, "b"}, {30, kCpp, "/="}, {50, kIde, "c"}}},
    // A comment at the start of a line leaves the directive allowed.
    {"/**/#if", {{257, kCom, "/*"}, {258, kCom, "*/"}, {10, kPre, "#if"}}},
    // Unknown characters.
    {"$", {{-2, nullptr, ""}}},
    {"a\\b", {{50, kIde, "a"}, {-2, nullptr, ""}, {50, kIde, "b"}}},
    {"`", {{-2, nullptr, ""}}},
};

TEST_F(ScannerTest, RecognisesTheEdgeCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(tokensOf(c.input), c.tokens);
  }
}

TEST_F(ScannerTest, ABlockCommentThatRunsToTheEndKeepsItsText) {
  EXPECT_EQ(tokensOf("/* open\nstill"),
            (std::vector<Tok>{{257, kCom, "/*"}, {259, kCom, " open\n"}, {259, kCom, "still"}}));
  EXPECT_EQ(tokensOf("/* x *"), (std::vector<Tok>{{257, kCom, "/*"}, {259, kCom, " x *"}}));
  // Each is reported where it opens.
  EXPECT_EQ(printed(),
            "t.h:1: error: unterminated comment: this /* has no */ before the end of the file\n"
            "t.h:1: error: unterminated comment: this /* has no */ before the end of the file\n");
}

TEST_F(ScannerTest, NulAndFfBytesInABlockCommentStayInTheCommentText) {
  const char raw[] = "/* a\0b\xff c */x";
  std::string input(raw, sizeof(raw) - 1);
  std::vector<Tok> tokens = tokensOf(input);
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0], (Tok{257, kCom, "/*"}));
  EXPECT_EQ(tokens[1], (Tok{259, kCom, std::string(" a\0", 3)}));
  EXPECT_EQ(tokens[2], (Tok{259, kCom, "b\xff"}));
  EXPECT_EQ(tokens[3], (Tok{259, kCom, " c "}));
  EXPECT_EQ(tokens[4], (Tok{258, kCom, "*/"}));
  EXPECT_EQ(tokens[5], (Tok{50, kIde, "x"}));
  String text = unit_.text();
  EXPECT_EQ(std::string(text.Text(), text.Length()), input);
  EXPECT_EQ(printed(), "");
}

TEST_F(ScannerTest, NulAndFfBytesOutsideCommentsAreUnknown) {
  const char raw[] = "a\0\"b\0\"\xff";
  std::string input(raw, sizeof(raw) - 1);
  std::vector<Tok> tokens = tokensOf(input);
  EXPECT_EQ(tokens, (std::vector<Tok>{{50, kIde, "a"}, {-2, nullptr, ""}, {-2, nullptr, ""},
                                      {50, kIde, "b"}, {-2, nullptr, ""}, {-2, nullptr, ""},
                                      {-2, nullptr, ""}}));
}

// The message shows the byte: as a character when it is a printable one,
// always in hexadecimal.
TEST_F(ScannerTest, UnknownCharactersAreReportedAtTheirLine) {
  tokensOf("a\n$ `", "src/x.h");
  EXPECT_EQ(printed(),
            "src/x.h:2: error: Unknown token '$' (byte 0x24)\nsrc/x.h:2: error: Unknown token '`' (byte 0x60)\n");
  size_t before = printed().size();
  tokensOf(std::string("\x01 \xC3\xA9\n\\", 6), "src/y.h");
  EXPECT_EQ(printed().substr(before),
            "src/y.h:1: error: Unknown token (byte 0x01)\nsrc/y.h:1: error: Unknown token (byte 0xC3)\n"
            "src/y.h:1: error: Unknown token (byte 0xA9)\nsrc/y.h:2: error: Unknown token '\\' (byte 0x5C)\n");
}

// A comment or literal left open is reported at the line where it opens,
// once; "@" outside the Java-like dialects is a stray byte like "$".
TEST_F(ScannerTest, OpenCommentsLiteralsAndStrayAtsAreReportedWhereTheyStand) {
  struct Case {
    const char* file;
    const char* input;
    const char* message;  // what is printed, "" for nothing
  } const cases[] = {
      {"c.h", "int a;\n/* one\ntwo\n", "c.h:2: error: unterminated comment: this /* has no */ before the end of the file\n"},
      {"c.h", "/* a */ int b; /* c\n*/", ""},
      {"c.h", "/**/\n\n/* x", "c.h:3: error: unterminated comment: this /* has no */ before the end of the file\n"},
      {"s.h", "int a;\nchar* s = \"ab;\nint b;\n",
       "s.h:2: error: unterminated string literal: this \" has no closing \" before the end of the file\n"},
      {"s.h", "char c = 'a;\n", "s.h:1: error: unterminated character literal: this ' has no closing '\n"},
      {"a.h", "int a; @\n", "a.h:1: error: Unknown token '@' (byte 0x40)\n"},
      {"a.cpp", "\n@ x", "a.cpp:2: error: Unknown token '@' (byte 0x40)\n"},
      {"A.jak", "@Override int a;\n", ""},
      {"A.java", "@Override int a;\n", ""},
  };
  for (const Case& c : cases) {
    size_t before = printed().size();
    tokensOf(c.input, c.file);
    EXPECT_EQ(printed().substr(before), c.message) << c.input;
    EXPECT_EQ(unit_.scanErrors, *c.message != 0) << c.input;
  }
}

// Line ends as editors write them. A lone "\r" (old Mac files) ends a line
// as "\n" does, also for a line comment, a continuation and the line
// count; "\r\n" stays as it is. A UTF-8 byte-order mark at the start of
// the file is skipped; anywhere else its bytes are unknown. Buffers, open
// files and streams all read so.
TEST_F(ScannerTest, LoneCarriageReturnsEndLinesAndAByteOrderMarkIsSkipped) {
  struct Case {
    std::string input;
    std::vector<Tok> tokens;
    int lastLine;  // of the last token
  } const cases[] = {
      {"// c\rint a;\r",
       {{256, kCom, "//"}, {259, kCom, " c"}, {200, kWs, "\n"}, {54, kKey, "int"}, {200, kWs, " "},
        {50, kIde, "a"}, {92, kCpp, ";"}, {200, kWs, "\n"}},
       3},
      {"a\r\rb\r\nc\\\rd",
       {{50, kIde, "a"}, {200, kWs, "\n\n"}, {50, kIde, "b"}, {200, kWs, "\r\n"}, {50, kIde, "cd"}},
       5},
      {"\xEF\xBB\xBF#define X\r",
       {{3, kPre, "#define"}, {200, kWs, " "}, {50, kIde, "X"}, {200, kWs, "\n"}},
       2},
      {"\xEF\xBB\xBF", {}, 0},
      {"a\xEF\xBB\xBF", {{50, kIde, "a"}, {-2, nullptr, ""}, {-2, nullptr, ""}, {-2, nullptr, ""}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    for (int how = 0; how < 3; ++how) {
      SCOPED_TRACE(how);
      unit_.tokens.clear();
      if (how == 0) {
        tokensOf(c.input);
      } else {
        MemoryInput file(c.input.data(), c.input.size(), how == 1);
        scanner_.scan(file, unit_);
      }
      EXPECT_EQ(tokensOf(unit_), c.tokens);
      EXPECT_EQ(unit_.tokens.last() ? unit_.tokens.last()->line() : 0, c.lastLine);
    }
  }
  // Only the mark after "a" is unknown, each time: three bytes.
  std::string mark = "t.h:1: error: Unknown token (byte 0xEF)\nt.h:1: error: Unknown token (byte 0xBB)\n"
                     "t.h:1: error: Unknown token (byte 0xBF)\n";
  EXPECT_EQ(printed(), mark + mark + mark);
}

TEST_F(ScannerTest, AContinuationSplitsAnIdentifierWithoutBreakingIt) {
  std::vector<Tok> tokens = tokensOf("ab\\\ncd e");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0], (Tok{50, kIde, "abcd"}));
  Token* first = unit_.tokens.first();
  ASSERT_NE(first->continuations(), nullptr);
  ASSERT_EQ(first->continuations()->Count(), 1u);
  EXPECT_EQ((*first->continuations())[0], 2);
  EXPECT_EQ(first->line(), 2);
  EXPECT_EQ(unit_.text(), "ab\\\ncd e");
}

TEST_F(ScannerTest, ContinuationsInsideKeywordsAndOperators) {
  // With "\r\n" too; two continuations in a row give two pieces.
  EXPECT_EQ(tokensOf("cl\\\r\nass"), (std::vector<Tok>{{16, kKey, "class"}}));
  EXPECT_EQ(tokensOf("-\\\n\\\n>"), (std::vector<Tok>{{81, kCpp, "->"}}));
  Token* arrow = unit_.tokens.first();
  ASSERT_NE(arrow->continuations(), nullptr);
  ASSERT_EQ(arrow->continuations()->Count(), 2u);
  EXPECT_EQ((*arrow->continuations())[0], 1);
  EXPECT_EQ((*arrow->continuations())[1], 0);
  EXPECT_EQ(unit_.text(), "-\\\n\\\n>");
  // A continuation right after a token belongs to it.
  EXPECT_EQ(tokensOf("#define A \\\n  1"),
            (std::vector<Tok>{{3, kPre, "#define"}, {200, kWs, " "}, {50, kIde, "A"},
                              {200, kWs, "   "}, {55, kCpp, "1"}}));
  EXPECT_EQ(unit_.text(), "#define A \\\n  1");
  // A line comment goes on over a continuation.
  EXPECT_EQ(tokensOf("// a\\\nb\nc"),
            (std::vector<Tok>{{256, kCom, "//"}, {259, kCom, " ab"}, {200, kWs, "\n"}, {50, kIde, "c"}}));
  // A newline that ends a continuation does not start a line.
  EXPECT_EQ(tokensOf("x \\\n#if"),
            (std::vector<Tok>{{50, kIde, "x"}, {200, kWs, " "}, {-2, nullptr, ""}, {51, kKey, "if"}}));
}

// Continuations far apart, after backslashes that start none (in a string),
// and a backslash with "\r" alone (a line end too) just before the end:
// each is found where it is.
TEST_F(ScannerTest, ContinuationsFarApartAreEachFound) {
  std::vector<Tok> tokens = tokensOf("\"\\t\" ab\\\ncd x ef\\\r\ngh \"\\\r\"");
  EXPECT_EQ(tokens, (std::vector<Tok>{{98, kCpp, "\"\\t\""}, {200, kWs, " "}, {50, kIde, "abcd"},
                                      {200, kWs, " "}, {50, kIde, "x"}, {200, kWs, " "},
                                      {50, kIde, "efgh"}, {200, kWs, " "}, {98, kCpp, "\"\""}}));
  std::vector<Token*> t;
  for (Token* p = unit_.tokens.first(); p; p = p->nextToken()) t.push_back(p);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0]->line(), 1);
  EXPECT_EQ(t[2]->line(), 2);
  EXPECT_EQ(t[4]->line(), 2);
  EXPECT_EQ(t[6]->line(), 3);
  EXPECT_EQ(t[0]->continuations(), nullptr);
  ASSERT_NE(t[6]->continuations(), nullptr);
  EXPECT_EQ((*t[6]->continuations())[0], 2);
  EXPECT_EQ(t[8]->line(), 4);
  ASSERT_NE(t[8]->continuations(), nullptr);
  EXPECT_EQ((*t[8]->continuations())[0], 1);
}

TEST_F(ScannerTest, TokensOfOneLineShareOneLocation) {
  tokensOf("a b\n\nc\n\n d", "u.h");
  std::vector<Token*> t;
  for (Token* p = unit_.tokens.first(); p; p = p->nextToken()) t.push_back(p);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[0]->location.Get(), t[1]->location.Get());
  EXPECT_EQ(t[1]->location.Get(), t[2]->location.Get());
  EXPECT_EQ(t[0]->line(), 1);
  EXPECT_EQ(t[3]->line(), 3);  // "\n\n" ends on line 3
  EXPECT_EQ(t[4]->line(), 3);
  EXPECT_EQ(t[4]->location.Get(), t[3]->location.Get());
  EXPECT_EQ(t[5]->line(), 5);  // "\n\n " starts on line 3 and ends on line 5
  EXPECT_STREQ(t[6]->location->file.Text(), "u.h");
}

// A position is counted once for every token that holds it, on lines of
// few tokens and of many more than the scanner counts for at once, and by
// nothing else once the scan is over.
TEST_F(ScannerTest, APositionIsCountedOnceForEachTokenThatHoldsIt) {
  std::string text = "a b\nc\n";
  for (int i = 0; i < 150; ++i) text += "x+";
  tokensOf(text + "\nz");
  std::map<const Location*, int32_t> holders;
  for (Token* t = unit_.tokens.first(); t; t = t->nextToken()) ++holders[t->location.Get()];
  int32_t most = 0;
  for (const auto& [location, count] : holders) {
    EXPECT_EQ(location->RefCount(), count) << "line " << location->line;
    most = std::max(most, count);
  }
  EXPECT_EQ(holders.size(), 4u);
  EXPECT_EQ(most, 301);  // the line feed that ends on line 3, and 150 times "x+"
  LocationRef held = unit_.tokens.first()->location;
  unit_.tokens.clear();
  EXPECT_EQ(held->RefCount(), 1);
}

// Each token gets the line on which it ends, whether its bytes are
// counted (blanks, comments, literals) or it cannot hold a line feed of its
// own (names, operators, numbers, whose continuations still count).
TEST_F(ScannerTest, EveryKindOfTokenGetsTheLineItEndsOn) {
  std::vector<Tok> tokens = tokensOf("a+b\n\"x\ny\" c/*1\n2*/d\\\ne\n  #if 1\nq");
  std::vector<Tok> expected = {
      {50, kIde, "a"},      {78, kCpp, "+"},   {50, kIde, "b"},          {200, kWs, "\n"},
      {98, kCpp, "\"x\ny\""}, {200, kWs, " "},   {50, kIde, "c"},          {257, kCom, "/*"},
      {259, kCom, "1\n"},   {259, kCom, "2"},  {258, kCom, "*/"},        {50, kIde, "de"},
      {200, kWs, "\n  "},   {10, kPre, "#if"}, {200, kWs, " "},          {55, kCpp, "1"},
      {200, kWs, "\n"},     {50, kIde, "q"}};
  EXPECT_EQ(tokens, expected);
  const int32_t lines[] = {1, 1, 1, 2, 3, 3, 3, 3, 4, 4, 4, 5, 6, 6, 6, 6, 7, 7};
  size_t i = 0;
  for (Token* t = unit_.tokens.first(); t && i < std::size(lines); t = t->nextToken(), ++i)
    EXPECT_EQ(t->line(), lines[i]) << "token " << i;
  EXPECT_EQ(i, std::size(lines));
  EXPECT_EQ(scanner_.lexer().lines().line, 7);
  EXPECT_EQ(scanner_.lexer().lines().column, 2);
  EXPECT_EQ(printed(), "");
}

// A position stays valid as long as a token or anyone else holds it, also
// after its unit was cleared; the storage of released ones serves later
// lines.
TEST_F(ScannerTest, PositionsLiveAsLongAsTheyAreHeld) {
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    text += "x";
    text += std::to_string(i);
    text += " = y;\n";
  }
  tokensOf(text, "held.h");
  LocationRef held = unit_.tokens.last()->location;
  unit_.tokens.clear();
  tokensOf(text, "other.h");
  EXPECT_STREQ(held->file.Text(), "held.h");
  EXPECT_EQ(held->line, 5001);
  int lines = 0;
  const Location* previous = nullptr;
  for (Token* t = unit_.tokens.first(); t; t = t->nextToken()) {
    if (t->location.Get() == previous) continue;
    ASSERT_NE(t->location.Get(), held.Get());
    ASSERT_EQ(t->line(), previous ? previous->line + 1 : 1);
    previous = t->location.Get();
    ++lines;
  }
  EXPECT_EQ(lines, 5001);
}

TEST_F(ScannerTest, AnAnonymousUnitIsNamedInItsPositions) {
  Unit anonymous;
  scanner_.scanText("$", 1, anonymous);
  ASSERT_NE(anonymous.tokens.first(), nullptr);
  EXPECT_STREQ(anonymous.tokens.first()->location->file.Text(), "<anonymous unit>");
  EXPECT_EQ(printed(), "<anonymous unit>:1: error: Unknown token '$' (byte 0x24)\n");
}

TEST_F(ScannerTest, AScanStartsAfresh) {
  tokensOf("/* open\n#pragma x");
  EXPECT_EQ(tokensOf("#if"), (std::vector<Tok>{{10, kPre, "#if"}}));
  EXPECT_EQ(unit_.tokens.first()->line(), 1);
}

TEST_F(ScannerTest, EndAndErrorTokensFromNextToken) {
  BufferSource source("x", 1);
  scanner_.lexer().attach(&source);
  Token* x = scanner_.nextToken();
  EXPECT_EQ(x->id, 50);
  Token* end = scanner_.nextToken();
  EXPECT_EQ(end->id, -1);
  EXPECT_EQ(end->kind, nullptr);
  EXPECT_STREQ(end->text.Text(), "");
  x->destroy();
  end->destroy();
}

// An input that gives fewer bytes than its size promises.
class ShortInput : public InputFile {
public:
  int64_t size() override { return 10; }
  int64_t read(char* buffer, size_t) override {
    if (done_) return 0;
    done_ = true;
    buffer[0] = 'a';
    return 1;
  }

private:
  bool done_ = false;
};

TEST_F(ScannerTest, AShortReadIsReportedAndEndsTheScan) {
  ShortInput input;
  scanner_.scan(input, unit_);
  EXPECT_TRUE(unit_.tokens.isEmpty());
  EXPECT_TRUE(unit_.scanErrors);
  // One message for the cause, none for the scan it stops.
  EXPECT_EQ(printed(), "error: can't load input file\n");
}

// One scanner loads file after file into the same memory: a shorter file
// after a longer one gives only its own bytes, and a failed load after them
// leaves nothing of either.
TEST_F(ScannerTest, FilesScannedOneAfterAnotherKeepToTheirOwnBytes) {
  const std::string longer = "int alpha, beta, gamma;";
  MemoryInput first(longer.data(), longer.size());
  scanner_.scan(first, unit_);
  EXPECT_EQ(unit_.text(), String(longer.c_str()));

  unit_.tokens.clear();
  MemoryInput second("x;", 2);
  scanner_.scan(second, unit_);
  EXPECT_EQ(tokensOf(unit_), (std::vector<Tok>{{50, kIde, "x"}, {92, kCpp, ";"}}));

  unit_.tokens.clear();
  ShortInput broken;
  scanner_.scan(broken, unit_);
  EXPECT_TRUE(unit_.tokens.isEmpty());
  EXPECT_TRUE(unit_.scanErrors);
  // One message for the cause, none for the scan it stops.
  EXPECT_EQ(printed(), "error: can't load input file\n");

  unit_.tokens.clear();
  MemoryInput third(longer.data(), longer.size());
  scanner_.scan(third, unit_);
  EXPECT_EQ(unit_.text(), String(longer.c_str()));
}

TEST_F(ScannerTest, AStreamGivesTheSameTokensAsABuffer) {
  const std::string text = "#define A(x) #x\nint /* c\n */ f() { return 0x1f + 'c'; } // e\n";
  std::vector<Tok> fromBuffer = tokensOf(text);
  MemoryInput stream(text.data(), text.size(), false);
  unit_.tokens.clear();
  scanner_.scan(stream, unit_);
  EXPECT_EQ(tokensOf(unit_), fromBuffer);
  EXPECT_EQ(unit_.text(), String(text.c_str()));
  EXPECT_EQ(printed(), "");
}

// Everything a token carries, for comparing two scans of the same bytes.
std::string describe(const Unit& unit) {
  std::string out;
  for (Token* t = unit.tokens.first(); t; t = t->nextToken()) {
    out += std::to_string(t->id) + " " + (t->kind ? t->kind : "null") + " " + std::to_string(t->line()) +
           " [" + std::string(t->text.Text(), t->text.Length()) + "]";
    if (const Array<int32_t>* pieces = t->continuations())
      for (int32_t piece : *pieces) out += " c" + std::to_string(piece);
    out += "\n";
  }
  return out;
}

// A whole-input buffer takes the short way for names, blanks and one-byte
// punctuators; a stream never does. Both must give the same tokens, with
// the same lines and continuations.
void expectBufferMatchesStream(const std::string& text, const char* name) {
  SCOPED_TRACE(name);
  MessageStream messages(nullptr);
  messages.setMuted(true);
  Scanner scanner(&messages);
  Unit fromBuffer(name);
  scanner.scanText(text.data(), static_cast<uint32_t>(text.size()), fromBuffer);
  Unit fromStream(name);
  MemoryInput stream(text.data(), text.size(), false);
  scanner.scan(stream, fromStream);
  EXPECT_EQ(describe(fromBuffer), describe(fromStream));
}

TEST(ScannerShortWayTest, GivesWhatTheFullRecognisersGive) {
  const char* const kTexts[] = {
      // Continuations directly after, inside and before names, blanks and
      // punctuators, and one at the very end.
      "ab\\\ncd ( \\\n) x\\\n;\\\n\\\n{ }\\\r\n]",
      "a \\\n  b\t\\\n\tc\\",
      // Blanks at a line start may begin a directive; on a directive line
      // every token but a comment is of kind Directive.
      "  #  define X(a) (a, b)\n  int x;\n\t#pragma once ( )\n#include <a.h>\n  y",
      "#define M(a) #a ## b\nM(x) # ##\n",
      // Line breaks with indentation, a form feed, carriage returns.
      "int\n    f()\r\n\t{\f}\n\n\n  ~A();",
      // Comments: nothing inside them takes the short way.
      "a /* b ( c\n d ; */ e // f { g\n h",
      "x //\\\n continued comment\n y",
      // Keywords, the boundary rule, and "L" that may start a literal.
      "class classes int2 and Lx L\"s\" L'c' _ __inline__",
      // Names measured sixteen bytes at a time: ending inside and at the
      // edge of such a run, with a continuation or the end of input there.
      "abcdefghijklmnop abcdefghijklmnopq ABCDEFGHIJKLMNO_0123456789 a_@b z{|}~`[",
      "sixteen_bytes_ab\\\nc name_longer_than_sixteen_bytes\\\ntail",
      "name_running_to_the_very_end_of_input",
      // Digit separators, also at the end of the input.
      "1'000'000 0x7f'ff 0'7 3'1.4'1 1'a' 7'",
  };
  for (const char* text : kTexts) expectBufferMatchesStream(text, "t.h");
  // Bytes no token may hold.
  const char withNul[] = "a\0b \xff c ;";
  expectBufferMatchesStream(std::string(withNul, sizeof(withNul) - 1), "nul.h");
}

TEST(ScannerShortWayTest, GivesWhatTheFullRecognisersGiveOnSystemHeaders) {
  const char* headers[] = {"/usr/include/c++/12/bits/stl_algo.h", "/usr/include/c++/12/bits/basic_string.h",
                           "/usr/include/c++/12/type_traits", "/usr/include/stdio.h"};
  int compared = 0;
  for (const char* header : headers) {
    String text;
    if (!readWholeFile(header, text)) continue;
    expectBufferMatchesStream(std::string(text.Text(), text.Length()), header);
    ++compared;
  }
  if (compared == 0) GTEST_SKIP() << "no system headers here";
}

TEST_F(ScannerTest, AStreamTokenLongerThanTheWindowEndsTheScan) {
  std::string text = "a \"" + std::string(2000, 'x') + "\" b";
  MemoryInput stream(text.data(), text.size(), false);
  scanner_.scan(stream, unit_);
  EXPECT_EQ(tokensOf(unit_), (std::vector<Tok>{{50, kIde, "a"}, {200, kWs, " "}}));
  EXPECT_EQ(printed(), "t.h:1: error: Error while scanning tokens\n");
}

TEST_F(ScannerTest, AnEmptyFileGivesNoTokens) {
  MemoryInput empty("", 0, true);
  scanner_.scan(empty, unit_);
  EXPECT_TRUE(unit_.tokens.isEmpty());
  EXPECT_EQ(printed(), "");
}

TEST_F(ScannerTest, ScansAnOpenFile) {
  TempFolder dir("vexa_scan");
  ASSERT_TRUE(dir.ok());
  const char text[] = "class A {};\r\n";
  String path = dir.path("a.h");
  ASSERT_TRUE(writeWholeFile(path.Text(), text, sizeof(text) - 1));
  int fd = open(path.Text(), O_RDONLY);
  ASSERT_GE(fd, 0);
  DescriptorInput input(fd, sizeof(text) - 1);
  scanner_.scan(input, unit_);
  close(fd);
  EXPECT_EQ(unit_.tokens.count(), 8);
  EXPECT_EQ(unit_.text(), "class A {};\n");  // carriage returns are not printed
}

// Many unterminated quotes must not make the scan quadratic; the result is
// that of the rules: every quote that finds no partner is unknown.
TEST_F(ScannerTest, UnterminatedLiteralsEachGiveOneUnknownToken) {
  std::string text = "\"";
  for (int i = 0; i < 3000; ++i) text += "\\\"'";
  std::vector<Tok> tokens = tokensOf(text);
  // The double quotes find no partner; the single quotes pair up around
  // an escaped double quote, except the last one.
  std::vector<Tok> expected = {{-2, nullptr, ""}, {-2, nullptr, ""}, {-2, nullptr, ""}};
  for (int i = 1; i < 3000; i += 2) {
    expected.push_back({15, kCpp, "'\\\"'"});
    if (i + 1 < 3000) {
      expected.push_back({-2, nullptr, ""});
      expected.push_back({-2, nullptr, ""});
    }
  }
  EXPECT_EQ(tokens, expected);

  // Quotes inside a failed literal fail as well; a literal after the place
  // where the failed one stopped is scanned as usual.
  EXPECT_EQ(tokensOf("\"x\\\"\\\""),
            (std::vector<Tok>{{-2, nullptr, ""}, {50, kIde, "x"}, {-2, nullptr, ""}, {-2, nullptr, ""},
                              {-2, nullptr, ""}, {-2, nullptr, ""}}));
  const char raw[] = "\"a\0 \"b\" 'c";
  EXPECT_EQ(tokensOf(std::string(raw, sizeof(raw) - 1)),
            (std::vector<Tok>{{-2, nullptr, ""}, {50, kIde, "a"}, {-2, nullptr, ""}, {200, kWs, " "},
                              {98, kCpp, "\"b\""}, {200, kWs, " "}, {-2, nullptr, ""}, {50, kIde, "c"}}));
}

// The text the scanner must give back: the input with its carriage
// returns dropped; line continuations stay where they stood.
std::string expectedRoundTrip(const std::string& in) {
  std::string out;
  for (char c : in)
    if (c != '\r') out += c;
  return out;
}

void roundTrip(const char* path, Scanner& scanner) {
  SCOPED_TRACE(path);
  int fd = open(path, O_RDONLY);
  ASSERT_GE(fd, 0);
  struct stat status;
  ASSERT_EQ(fstat(fd, &status), 0);
  std::string original(static_cast<size_t>(status.st_size), '\0');
  ASSERT_EQ(pread(fd, original.data(), original.size(), 0), status.st_size);
  DescriptorInput input(fd, status.st_size);
  Unit unit(path);
  scanner.scan(input, unit);
  close(fd);
  String printed = unit.text();
  EXPECT_EQ(std::string(printed.Text(), printed.Length()), expectedRoundTrip(original));
}

// Source files of the languages the front end reads.
bool isSourceFile(const String& name) {
  static const char* const kExtensions[] = {".h", ".cc", ".cpp", ".ah", ".acc", ".cs", ".jak", ".java"};
  std::string n(name.Text());
  for (char& c : n) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  for (const char* e : kExtensions) {
    size_t len = strlen(e);
    if (n.size() > len && n.compare(n.size() - len, len, e) == 0) return true;
  }
  return false;
}

TEST_F(ScannerTest, RoundTripOfTheTestFiles) {
  Array<String> stack;
  stack.Append(String(VEXA_TEST_DATA));
  int files = 0;
  while (!stack.IsEmpty()) {
    String folder = stack.Last();
    stack.Resize(stack.Count() - 1);
    for (const String& name : listFolder(folder.Text())) {
      String path = folder;
      path += "/";
      path += name;
      struct stat status;
      if (lstat(path.Text(), &status) != 0) continue;
      if (S_ISDIR(status.st_mode)) {
        stack.Append(path);
      } else if (S_ISREG(status.st_mode) && isSourceFile(name)) {
        roundTrip(path.Text(), scanner_);
        ++files;
      }
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(printed(), "");
}

// Large real headers of this machine: they print back byte for byte and
// hold no unknown characters.
TEST_F(ScannerTest, RoundTripOfSystemHeaders) {
  const char* headers[] = {
      "/usr/include/c++/12/bits/stl_algo.h",      "/usr/include/c++/12/bits/stl_tree.h",
      "/usr/include/c++/12/bits/basic_string.h",  "/usr/include/c++/12/bits/shared_ptr_base.h",
      "/usr/include/c++/12/bits/regex_compiler.h", "/usr/include/c++/12/bits/locale_facets.tcc",
      "/usr/include/c++/12/type_traits",          "/usr/include/c++/12/tuple",
      "/usr/include/c++/12/variant",              "/usr/include/c++/12/functional",
      "/usr/include/c++/12/chrono",               "/usr/include/c++/12/ranges",
      "/usr/include/stdio.h",                     "/usr/include/stdlib.h",
  };
  int scanned = 0;
  for (const char* header : headers) {
    if (access(header, R_OK) != 0) continue;
    roundTrip(header, scanner_);
    ++scanned;
  }
  if (scanned == 0) GTEST_SKIP() << "no system headers";
  EXPECT_EQ(printed(), "");
}

}  // namespace
}  // namespace vexa
