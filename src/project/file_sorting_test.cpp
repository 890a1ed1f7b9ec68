// Tests of the extension helpers the folder scan sorts files with.
#include "project/file_sorting.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(FileSorting, LowerExtensionLooksOnlyAtTheFileName) {
  struct Case {
    const char* path;
    const char* extension;
  };
  // A dot counts only after the last separator of either kind, so "dir.v2/file" has no extension,
  // while the leading dot of ".notransform" starts one.
  const Case cases[] = {
      {"a/x.h", "h"},
      {"A\\X.CPP", "cpp"},
      {"a/b.tar.GZ", "gz"},
      {"a/.notransform", "notransform"},
      {"a/x.", ""},
      {"a/makefile", ""},
      {"dir.v2/file", ""},
      {"dir.v2\\file", ""},
      {"", ""},
  };
  // The path is streamed so that a failure names its row.
  for (const Case& c : cases) EXPECT_EQ(lowerExtension(String(c.path)), c.extension) << c.path;
}

TEST(FileSorting, CopyFilesByExtensionInAnyCase) {
  EXPECT_TRUE(isCopyFile(String("f/app.ICO")));
  EXPECT_TRUE(isCopyFile(String("f/run.dll")));
  // Only the last extension decides, and a folder's extension does not count.
  EXPECT_FALSE(isCopyFile(String("f/app.ico.txt")));
  EXPECT_FALSE(isCopyFile(String("f.dll/readme")));
}

}  // namespace
}  // namespace vexa
