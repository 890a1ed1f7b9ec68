// Tests of the path prefix maps: parsing with the escapes, malformed lists,
// and which pair rewrites a path.
#include "platform/path_prefix_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vexa {
namespace {

TEST(PathPrefixMap, ParsesPairsWithTheirEscapes) {
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, const char*>> pairs;  // target, source
  } cases[] = {
      {"", {}},
      {"::", {}},
      {"/src=/home/a/src", {{"/src", "/home/a/src"}}},
      {"x=/a:y=/b", {{"x", "/a"}, {"y", "/b"}}},
      {":x=/a::", {{"x", "/a"}}},
      {"=/a", {{"", "/a"}}},
      {"x=", {{"x", ""}}},
      {"p%#q=/a%+b%.c", {{"p%q", "/a=b:c"}}},
      {"%#%#=%.%+", {{"%%", ":="}}},
      {"%#+=a", {{"%+", "a"}}},
  };
  for (const Case& c : cases) {
    // A fresh map for each case, because parsing appends to what the map already holds.
    PathPrefixMap map;
    ASSERT_TRUE(parsePathPrefixMap(c.text, map)) << c.text;
    // The sizes must agree before the loop below indexes c.pairs with positions taken from the
    // map.
    ASSERT_EQ(map.size(), c.pairs.size()) << c.text;
    for (size_t k = 0; k < map.size(); ++k) {
      EXPECT_STREQ(map[k].target.Text(), c.pairs[k].first) << c.text;
      EXPECT_STREQ(map[k].source.Text(), c.pairs[k].second) << c.text;
    }
  }
}

TEST(PathPrefixMap, RefusesMalformedListsWhole) {
  // The list is split at ":" and "=" before escapes are undone, so "a%=b" fails on a target "a%"
  // whose "%" has nothing after it. In the last case the first item is valid and the second is
  // not, which shows that pairs parsed before the error are dropped too.
  const char* cases[] = {"x", "x=/a:y", "x=/a=b", "x==", "a%=b", "a%", "a=b%", "a=%x", "a=%%", "ok=/a:b=%:"};
  for (const char* text : cases) {
    // Starting with one pair shows both that nothing is added and that what was there stays.
    PathPrefixMap map{{String("kept"), String("/k")}};
    EXPECT_FALSE(parsePathPrefixMap(text, map)) << text;
    EXPECT_EQ(map.size(), 1u) << text;  // nothing of a refused list is taken
  }
}

TEST(PathPrefixMap, TheLastMatchingPairRewritesThePrefix) {
  PathPrefixMap map;
  ASSERT_TRUE(parsePathPrefixMap("/src=/home/a:/lib=/home/a/lib:/other=/elsewhere", map));
  struct Case {
    const char* path;
    const char* mapped;
  } cases[] = {
      {"/home/a/f/A.h", "/src/f/A.h"},
      {"/home/a/lib/B.h", "/lib/B.h"},   // both match: the later pair wins
      {"/home/ab/C.h", "/srcb/C.h"},     // a prefix of the text, not of whole folders
      {"/home/a", "/src"},
      {"/home/", "/home/"},              // shorter than every source
      {"/elsewhere/x", "/other/x"},
      {"relative/x", "relative/x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(mapPathPrefix(map, c.path).Text(), c.mapped) << c.path;

  // An empty source is a prefix of every path. Its pair stands last and is tried first, so "r" is
  // put before the whole path and the /home/a pair is never reached.
  PathPrefixMap everything;
  ASSERT_TRUE(parsePathPrefixMap("/x=/home/a:r=", everything));
  EXPECT_STREQ(mapPathPrefix(everything, "/home/a/A.h").Text(), "r/home/a/A.h");
  EXPECT_STREQ(mapPathPrefix(PathPrefixMap(), "/home/a/A.h").Text(), "/home/a/A.h");
}

TEST(PathPrefixMap, TheVexaVariableWinsAndAMalformedOneIsNamed) {
  // Both sources match /home/a/f/A.h; the pairs of the second variable are appended later and so
  // win. /home/a/g/A.h matches only the first.
  setenv("BUILD_PATH_PREFIX_MAP", "build=/home/a", 1);
  setenv("VEXA_PATH_PREFIX_MAP", "mine=/home/a/f", 1);
  String problem;
  ASSERT_TRUE(loadPathPrefixMapFromEnvironment(problem));
  EXPECT_STREQ(writtenPath("/home/a/f/A.h").Text(), "mine/A.h");
  EXPECT_STREQ(writtenPath("/home/a/g/A.h").Text(), "build/g/A.h");

  setenv("VEXA_PATH_PREFIX_MAP", "broken", 1);
  EXPECT_FALSE(loadPathPrefixMapFromEnvironment(problem));
  EXPECT_NE(strstr(problem.Text(), "VEXA_PATH_PREFIX_MAP"), nullptr) << problem.Text();
  // The second variable is still "broken" here, but loading stops at the first malformed one, so
  // this name is reported.
  setenv("BUILD_PATH_PREFIX_MAP", "a=b=c", 1);
  EXPECT_FALSE(loadPathPrefixMapFromEnvironment(problem));
  EXPECT_NE(strstr(problem.Text(), "BUILD_PATH_PREFIX_MAP"), nullptr) << problem.Text();

  // The process's map outlives this test, so loading with both variables unset replaces it with an
  // empty one.
  unsetenv("BUILD_PATH_PREFIX_MAP");
  unsetenv("VEXA_PATH_PREFIX_MAP");
  ASSERT_TRUE(loadPathPrefixMapFromEnvironment(problem));
  EXPECT_STREQ(writtenPath("/home/a/f/A.h").Text(), "/home/a/f/A.h");
}

}  // namespace
}  // namespace vexa
