// Tests of removing old outputs: files go, folders stay, links are not
// followed, the kept file stays.
#include "driver/old_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "project/test_tree.h"

namespace vexa {
namespace {

TEST(OldOutputs, RemovesFilesBeneathButNotThroughLinks) {
  TestTree tree;
  tree.file("out/a.h", "x");
  tree.file("out/sub/deeper/b.cpp", "x");
  tree.file("out/vexa.log.xml", "<log>\n");
  tree.file("outside/deep/keep.txt", "precious");
  tree.file("outside/single.txt", "precious");
  tree.shortcut("out/sub/to-folder", tree.path("outside"));
  tree.shortcut("out/to-file", tree.path("outside/single.txt"));
  tree.shortcut("out/dangling", tree.path("nowhere"));

  tree.file("out/composed.equation", "A\n");
  Array<String> keep;
  keep.Append(String(tree.path("out/vexa.log.xml").c_str()));
  keep.Append(String(tree.path("out/composed.equation").c_str()));
  keep.Append(String(tree.path("out/not-there").c_str()));
  removeOldOutputs(String(tree.path("out/").c_str()), keep);

  for (const char* gone : {"out/a.h", "out/sub/deeper/b.cpp", "out/sub/to-folder", "out/to-file"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(tree.exists(gone));
  }
  EXPECT_FALSE(std::filesystem::is_symlink(tree.path("out/dangling")));
  for (const char* kept : {"out/sub/deeper", "out/vexa.log.xml", "out/composed.equation", "outside/deep/keep.txt", "outside/single.txt"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(tree.exists(kept));
  }

  // Without a file to keep everything goes; an empty folder text does nothing.
  removeOldOutputs(String(tree.path("out").c_str()), Array<String>());
  EXPECT_FALSE(tree.exists("out/vexa.log.xml"));
  EXPECT_FALSE(tree.exists("out/composed.equation"));
  removeOldOutputs(String(""), Array<String>());
  EXPECT_TRUE(tree.exists("outside/single.txt"));
}

}  // namespace
}  // namespace vexa
