// Tests of paths relative to a folder: both directions, and that a path
// made relative comes back as it was.
#include "platform/folder_relative_path.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(FolderRelativePath, BothWays) {
  struct Case {
    const char* folder;
    const char* path;
    const char* relative;
  } cases[] = {
      {"/w/out", "/w/src/f/A.h", "../src/f/A.h"},
      {"/w/build/vexa/shapes", "/w/f/A.h", "../../../f/A.h"},  // a path shorter than the folder
      {"/w/out", "/w/out/sub/A.h", "sub/A.h"},
      {"/w/out/", "/w/outer/A.h", "../outer/A.h"},  // components, not a prefix of the text
      {"/a/out", "/b/A.h", "../../b/A.h"},
      {"/w/Out", "/w/out/A.h", "../out/A.h"},  // case counts
      {"/w/out", "/w/out", "../out"},           // the folder itself as a file
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(pathFromFolder(c.folder, c.path).Text(), c.relative) << c.folder << " " << c.path;
    EXPECT_STREQ(pathInFolder(c.folder, c.relative).Text(), String(c.path).Text()) << c.folder << " " << c.relative;
  }
}

TEST(FolderRelativePath, WhatIsNotAbsoluteStaysAsItIs) {
  EXPECT_STREQ(pathFromFolder("out", "/w/A.h").Text(), "/w/A.h");
  EXPECT_STREQ(pathFromFolder("/w/out", "src/A.h").Text(), "src/A.h");
  EXPECT_STREQ(pathInFolder("/w/out", "/w/A.h").Text(), "/w/A.h");  // records of an earlier form
  EXPECT_STREQ(pathInFolder("out", "../A.h").Text(), "../A.h");
  EXPECT_STREQ(pathInFolder("/w/out", "./a/../../../../B.h").Text(), "/B.h");
}

}  // namespace
}  // namespace vexa
