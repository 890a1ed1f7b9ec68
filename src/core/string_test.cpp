// Tests of String: growth rule, queries and in-place edits.
#include "core/string.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

TEST(String, EmptyFormsStayOnSharedBuffer) {
  String a;
  String b(static_cast<const char*>(nullptr));
  String c("x");
  c.Assign(static_cast<const char*>(nullptr));
  String d("abc");
  d.Assign("abc", 0);
  EXPECT_TRUE(a.OnSharedEmpty());
  EXPECT_TRUE(b.OnSharedEmpty());
  // Only the length is checked here: c already had a block, and emptying a text keeps it, so c is
  // not back on the shared buffer.
  EXPECT_EQ(c.Length(), 0u);
  EXPECT_EQ(d.Length(), 0u);
  EXPECT_STREQ(d.Text(), "");
  a.Clear();  // must not write to the shared buffer
  EXPECT_TRUE(a.OnSharedEmpty());
  EXPECT_STREQ(a.Text(), "");
  EXPECT_TRUE(a == b);
}

TEST(String, CapacityFollowsGrowthStep) {
  String one;
  one.Append("x", 1);
  EXPECT_EQ(one.Capacity(), 64u);

  String bytewise;
  // The terminator takes a byte as well: 63 characters fill the first 64 bytes, and the 64th asks
  // for 65, which adds another step.
  for (int i = 0; i < 64; ++i) bytewise.Append("y", 1);
  EXPECT_EQ(bytewise.Length(), 64u);
  EXPECT_EQ(bytewise.Capacity(), 128u);

  std::string big(300, 'z');
  String bulk;
  bulk.Append(big.c_str());
  // 300 characters and the terminator are more than one step from 0, so the capacity is exactly
  // what was asked for.
  EXPECT_EQ(bulk.Capacity(), 301u);

  String grown;
  grown.Reserve(64);
  grown.Reserve(200);
  // The missing 136 bytes exceed the step of 64, so nothing is added on top.
  EXPECT_EQ(grown.Capacity(), 200u);

  String cleared("keep my block");
  uint32_t before = cleared.Capacity();
  cleared.Clear();
  EXPECT_EQ(cleared.Capacity(), before);
  EXPECT_EQ(cleared.Length(), 0u);
}

// Up to 4 KiB a text grows by the step; from there by half its capacity,
// so that a long text built byte by byte is copied a few times, not once
// every 64 bytes.
TEST(String, LongTextGrowsGeometrically) {
  String text;
  for (int i = 0; i < 4096; ++i) text.Append("a", 1);
  EXPECT_EQ(text.Capacity(), 4096u + 2048u);  // 4097 bytes needed from 4096
  String big;
  big.Reserve(4096);
  // Only 4 bytes are missing, but half of 4096 outweighs both them and the step, which gives 4096
  // + 2048.
  big.Reserve(4100);
  EXPECT_EQ(big.Capacity(), 6144u);
  big.Reserve(100000);  // more than half asked for: exactly that
  EXPECT_EQ(big.Capacity(), 100000u);

  uint32_t growths = 0;
  uint32_t last = 0;
  String appended;
  // Reaching 4096 takes 64 growths of one step; about 14 more by half pass a million, some 78 in
  // all and well under the limit below.
  for (int i = 0; i < 1000000; ++i) {
    appended.Append("b", 1);
    if (appended.Capacity() != last) ++growths;
    last = appended.Capacity();
  }
  EXPECT_EQ(appended.Length(), 1000000u);
  EXPECT_LT(growths, 100u);  // 64 by 64 would be 15 625
}

TEST(String, ConstructorWithCountStopsAtTerminator) {
  // The count ends the first text before its terminator; in the second the terminator comes before
  // the count is used up.
  EXPECT_STREQ(String("abcdef", 3).Text(), "abc");
  EXPECT_STREQ(String("ab", 10).Text(), "ab");
}

TEST(String, AppendNumberAndFormat) {
  String s;
  s.AppendNumber(0u);
  s += ",";
  s.AppendNumber(-12);
  s += ",";
  // The smallest int32_t, written as a difference because 2147483648 does not fit an int. Its
  // minus sign and digits are written separately, so it shows that the negation does not overflow.
  s.AppendNumber(static_cast<int32_t>(-2147483647 - 1));
  EXPECT_STREQ(s.Text(), "0,-12,-2147483648");
  String f("old");
  f.Format("%s=%d", "n", 42);
  EXPECT_STREQ(f.Text(), "n=42");
  EXPECT_EQ(f.Length(), 4u);
  EXPECT_STREQ(String("ab").Concat('c').Text(), "abc");
  String e;
  // AppendElement puts its own space after the tag, and the one before ">" comes from the
  // attributes passed in.
  e.AppendElement("MSG", "type=\"x\" ", "hi");
  EXPECT_STREQ(e.Text(), "<MSG type=\"x\" >hi</MSG>");
}

TEST(String, Comparisons) {
  EXPECT_TRUE(String("abc").Equals("abc"));
  // The first and middle bytes agree, so only the full comparison in SpanEquals can tell these two
  // apart.
  EXPECT_FALSE(String("abc").Equals("abd"));
  EXPECT_FALSE(String("abc").Equals("ab"));
  EXPECT_TRUE(String().Equals(""));
  EXPECT_TRUE(String("abc").Equals("abcdef", 3));
  EXPECT_TRUE(String("abc").StartsWith("ab"));
  EXPECT_FALSE(String("a").StartsWith("ab"));
  EXPECT_TRUE(String("abc").EndsWith("bc"));
  EXPECT_FALSE(String("a").EndsWith("ba"));
  EXPECT_TRUE(String("x") != String("y"));
}

TEST(String, FindLast) {
  struct Case { const char* text; const char* find; int32_t expected; };
  // In "aaa" the two places where "aa" fits overlap, and the later one, 1, is expected. An empty
  // or null search text is never found, so both give -1.
  const Case cases[] = {
      {"abcab", "ab", 3}, {"xyz", "ab", -1}, {"", "ab", -1}, {"abc", "", -1},
      {"abc", nullptr, -1}, {"ab", "ab", 0}, {"aaa", "aa", 1}, {"a/b/c", "/", 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(String(c.text).FindLast(c.find), c.expected) << c.text << " / " << (c.find ? c.find : "null");
}

TEST(String, LeftRightMid) {
  struct Case { const char* expr; String got; const char* expected; };
  String abc("abc");
  // Counts beyond the length give the whole text, and a start at the length gives an empty one;
  // neither is an error.
  const Case cases[] = {
      {"Right 2", abc.Right(2), "bc"}, {"Right 5", abc.Right(5), "abc"},
      {"Right 0", abc.Right(0), ""},   {"Mid 1", abc.Mid(1), "bc"},
      {"Mid 3", abc.Mid(3), ""},       {"Mid 0", abc.Mid(0), "abc"},
      {"Left 0", abc.Left(0), ""},     {"Left 10", abc.Left(10), "abc"},
      {"Left 2", abc.Left(2), "ab"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got.Text(), c.expected) << c.expr;
}

TEST(String, ReplaceAllDoesNotRescan) {
  struct Case { const char* text; const char* find; const char* repl; const char* expected; };
  // With "a" replaced by "aa", searching the inserted bytes again would never end; each original
  // "a" must be doubled once.
  const Case cases[] = {
      {"a::b::c", "::", "_", "a_b_c"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"", "a", "b", ""},
      {"xyz", "q", "r", "xyz"},
      {"abab", "ab", "", ""},
      {"a.b", ".", "::", "a::b"},
  };
  for (const Case& c : cases) {
    String s(c.text);
    s.ReplaceAll(c.find, c.repl);
    EXPECT_STREQ(s.Text(), c.expected) << c.text;
  }
}

TEST(String, CharEdits) {
  String s("A\\B\\c");
  s.ReplaceChar('\\', '/');
  EXPECT_STREQ(s.Text(), "A/B/c");
  s.ToLower();
  EXPECT_STREQ(s.Text(), "a/b/c");
  s.PadRight(7);
  EXPECT_STREQ(s.Text(), "a/b/c  ");
  // A width below the length leaves the text alone: padding does not cut.
  s.PadRight(3);
  EXPECT_EQ(s.Length(), 7u);
  EXPECT_STREQ(String("  \tx y").SkipChars(" \t"), "x y");
  EXPECT_STREQ(String("   ").SkipChars(" "), "");
}

TEST(String, CopiesOwnTheirBuffers) {
  String a("shared?");
  String b(a);
  EXPECT_NE(a.Text(), b.Text());
  b.ReplaceChar('?', '!');
  EXPECT_STREQ(a.Text(), "shared?");
  a = a;  // self-assignment keeps the text
  EXPECT_STREQ(a.Text(), "shared?");
  // The source lies in the block being appended to, so Append goes through a temporary copy. The
  // 11 bytes needed fit the 64 there, so this block does not move.
  a.Append(a.Text(), 3);  // appending from its own bytes
  EXPECT_STREQ(a.Text(), "shared?sha");
}

}  // namespace
}  // namespace vexa
