// Tests of the pure path texts: separators, splitting, common leading paths
// and relative paths.
#include "platform/path_text.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Checks the path functions on literal texts, so no files or folders are needed. Most tests walk a
// table of cases, and the trace names the failing row. Mixed separators, drive letters, root paths
// and empty texts appear in the tables because the functions treat them by the same rules as
// ordinary paths.
TEST(PathText, SeparatorsTurnInPlace) {
  String p("C:\\work/src\\a");
  toSlashes(p);
  EXPECT_STREQ(p.Text(), "C:/work/src/a");
  toBackslashes(p);
  EXPECT_STREQ(p.Text(), "C:\\work\\src\\a");
  EXPECT_STREQ(withSlashes("a\\b").Text(), "a/b");
  EXPECT_STREQ(withSlashes(nullptr).Text(), "");
}

// A separator at the start still counts as a split with an empty folder, while a name without one
// does not split, although folderOf returns an empty text for both.
TEST(PathText, FolderAndNameAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    bool split;
  } cases[] = {
      {"a/b/c.h", "a/b", "c.h", true},
      {"a\\b/c.h", "a\\b", "c.h", true},
      {"a/b\\c.h", "a/b", "c.h", true},
      {"c.h", "", "c.h", false},
      {"/c.h", "", "c.h", true},
      {"a/", "a", "", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_STREQ(folderOf(c.path).Text(), c.folder);
    EXPECT_STREQ(fileNameOf(c.path).Text(), c.name);
    // The marker text shows that a failed split leaves both outputs alone, which an empty start
    // value could not tell apart from an empty result.
    String folder("untouched"), name("untouched");
    EXPECT_EQ(splitFolderAndName(c.path, folder, name), c.split);
    EXPECT_STREQ(folder.Text(), c.split ? c.folder : "untouched");
    EXPECT_STREQ(name.Text(), c.split ? c.name : "untouched");
  }
}

// A name that ends in a dot splits with an empty extension, while one without a dot does not split
// at all.
TEST(PathText, NameAndExtensionAtTheLastDot) {
  struct Case {
    const char* name;
    bool split;
    const char* base;
    const char* extension;
  } cases[] = {
      {"a.h", true, "a", "h"},
      {"a.b.cpp", true, "a.b", "cpp"},
      {".notransform", true, "", "notransform"},
      {"name.", true, "name", ""},
      {"noext", false, "", ""},
      {"dir.v2/noext", false, "", ""},
      {"dir.v2/f.h", true, "dir.v2/f", "h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    String base, extension;
    EXPECT_EQ(splitNameAndExtension(c.name, base, extension), c.split);
    EXPECT_STREQ(base.Text(), c.base);
    EXPECT_STREQ(extension.Text(), c.extension);
  }
}

// Covers a mixed run of separators, a text trimmed down to nothing, and a text with nothing to
// trim.
TEST(PathText, TrailingTrim) {
  String p("a/b/\\//");
  trimTrailing(p, "/\\");
  EXPECT_STREQ(p.Text(), "a/b");
  String only("///");
  trimTrailing(only, "/");
  EXPECT_STREQ(only.Text(), "");
  String none("abc");
  trimTrailing(none, "/");
  EXPECT_STREQ(none.Text(), "abc");
}

// The result takes its spelling from the first path, hence "C:/Work" from "C:/Work/A" and
// "c:/work/B". In "a/b" and "a/bc" the second components end at different places, so only "a" is
// shared.
TEST(PathText, CommonLeadingPath) {
  struct Case {
    const char* a;
    const char* b;
    const char* common;
  } cases[] = {
      {"C:/Work/A", "c:/work/B", "C:/Work"},     // case is ignored
      {"C:\\w\\x\\", "C:/w/x", "C:/w/x"},        // separators and trailing ones
      {"C:/w", "C:/w/x", "C:"},                  // w ends in one path only
      {"C:/w/x", "C:/w", "C:"},
      {"a/b", "a/bc", "a"},
      {"C:/x", "D:/x", ""},
      {"/tmp/a", "/tmp/b", "/tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_STREQ(commonLeadingPath(c.a, c.b).Text(), c.common);
  }
}

// For "C:/w" to "C:/w/x" only "C:" is shared, so the result climbs out of w and enters it again as
// "../w/x".
TEST(PathText, RelativePath) {
  struct Case {
    const char* base;
    const char* target;
    const char* relative;
  } cases[] = {
      {"C:/work/src/a", "C:/work/lib/x", "../../lib/x"},
      {"C:/w", "C:/w/x", "../w/x"},
      {"C:/w/x", "C:/w/x", "./"},
      {"C:/w/x/", "C:/w/x/y", "../x/y"},
      {"C:/work/src", "C:/a", "C:/a"},            // shorter target: unchanged
      {"C:/work", "D:/other/x", "D:/other/x"},    // another drive: unchanged
      {"C:\\work\\src\\a", "C:\\work\\lib\\x\\", "../../lib/x"},
      {"C:/Work/src", "c:/work/lib", "../lib"},
      {"/tmp/a", "/home/xyz", "../../home/xyz"},  // only the root is shared
      {"/tmp/v/feat/a", "/tmp/v/feat/b", "../b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " -> " + c.target);
    EXPECT_STREQ(relativePath(c.base, c.target).Text(), c.relative);
  }
}

// The ending needs four characters, so ".lnk" alone counts and "lnk" is too short; null is
// answered with false.
TEST(PathText, ShortcutNames) {
  EXPECT_TRUE(isShortcutName("a/b.lnk"));
  EXPECT_TRUE(isShortcutName(".lnk"));
  EXPECT_FALSE(isShortcutName("b.link"));
  EXPECT_FALSE(isShortcutName("lnk"));
  EXPECT_FALSE(isShortcutName(nullptr));
}

}  // namespace
}  // namespace vexa
