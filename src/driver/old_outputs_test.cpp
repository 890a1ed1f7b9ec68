// Tests of removing old outputs: only the recorded files go (links as
// themselves, never followed), folders and every other file stay and are
// counted, the kept files stay, and a dead run's temporaries are removed.
#include "driver/old_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "project/test_tree.h"

namespace vexa {
namespace {

Array<String> strings(std::initializer_list<const char*> texts) {
  Array<String> result;
  for (const char* t : texts) result.Append(String(t));
  return result;
}

TEST(OldOutputs, RemovesOnlyRecordedFilesAndNeverThroughLinks) {
  TestTree tree;
  tree.file("out/a.h", "x");
  tree.file("out/sub/deeper/b.cpp", "x");
  tree.file("out/vexa.log.xml", "<log>\n");
  tree.file("out/.vexa.outputs", "a.h\n");
  tree.file("out/mine.txt", "the user's");
  tree.file("out/sub/notes.md", "the user's");
  tree.file("outside/deep/keep.txt", "precious");
  tree.file("outside/single.txt", "precious");
  tree.shortcut("out/sub/to-folder", tree.path("outside"));
  tree.shortcut("out/to-file", tree.path("outside/single.txt"));
  tree.file("out/composed.equation", "A\n");
  // A recorded file beneath what is now a link to a folder elsewhere.
  tree.shortcut("out/linked", tree.path("outside/deep"));
  Array<String> recorded = strings({"a.h", "sub/deeper/b.cpp", "sub/to-folder", "to-file", "composed.equation",
                                    "gone.h", "sub", "linked/keep.txt"});
  Array<String> keep;
  keep.Append(String(tree.path("out/vexa.log.xml").c_str()));
  keep.Append(String(tree.path("out/composed.equation").c_str()));
  keep.Append(String(tree.path("out/not-there").c_str()));
  String out(tree.path("out/").c_str());

  // The user's two files and the link "linked"; the bookkeeping files, the
  // kept and the recorded ones are not counted.
  EXPECT_EQ(countOtherFiles(out, recorded, keep), 3);
  Array<String> left;
  removeOldOutputs(out, recorded, keep, left);
  EXPECT_EQ(left.Count(), 0);

  for (const char* gone : {"out/a.h", "out/sub/deeper/b.cpp", "out/sub/to-folder", "out/to-file"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(std::filesystem::is_symlink(tree.path(gone)));
    EXPECT_FALSE(tree.exists(gone));
  }
  for (const char* kept : {"out/sub/deeper", "out/vexa.log.xml", "out/composed.equation", "out/mine.txt",
                           "out/sub/notes.md", "outside/deep/keep.txt", "outside/single.txt"}) {
    SCOPED_TRACE(kept);
    EXPECT_TRUE(tree.exists(kept));
  }

  // Nothing recorded: nothing goes; an empty folder text does nothing.
  removeOldOutputs(out, Array<String>(), Array<String>(), left);
  EXPECT_TRUE(tree.exists("out/mine.txt"));
  EXPECT_TRUE(tree.exists("out/vexa.log.xml"));
  removeOldOutputs(String(""), strings({"outside/single.txt"}), Array<String>(), left);
  EXPECT_TRUE(tree.exists("outside/single.txt"));
}

TEST(OldOutputs, TemporariesOfADeadRunAreRemoved) {
  TestTree tree;
  tree.file("out/A.h.vexa-write-a1B2c3", "torn");
  tree.file("out/sub/logo.ico.vexa-copy-xYz123", "torn");
  tree.file("out/.vexa-write-k9L8m7", "torn");
  tree.file("out/sub/.vexa-copy-Q1q2Q3", "torn");
  // A log's is left to the log, which knows whether its writer lives.
  tree.file("out/.vexa-held-h1H2h3", "a live log");
  // Not temporaries: a user's file that only looks alike, and a link.
  tree.file("out/A.h.vexa-write-toolong1", "the user's");
  tree.file("out/A.h.vexa-other-a1B2c3", "the user's");
  tree.file("outside/x", "precious");
  tree.shortcut("out/B.h.vexa-write-q1w2e3", tree.path("outside/x"));
  String out(tree.path("out").c_str());
  EXPECT_EQ(countOtherFiles(out, Array<String>(), Array<String>()), 2);
  removeTemporaries(out);
  EXPECT_FALSE(tree.exists("out/.vexa-write-k9L8m7"));
  EXPECT_FALSE(tree.exists("out/sub/.vexa-copy-Q1q2Q3"));
  EXPECT_TRUE(tree.exists("out/.vexa-held-h1H2h3"));
  EXPECT_FALSE(tree.exists("out/A.h.vexa-write-a1B2c3"));
  EXPECT_FALSE(tree.exists("out/sub/logo.ico.vexa-copy-xYz123"));
  EXPECT_TRUE(tree.exists("out/A.h.vexa-write-toolong1"));
  EXPECT_TRUE(tree.exists("out/A.h.vexa-other-a1B2c3"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.path("out/B.h.vexa-write-q1w2e3")));
  EXPECT_TRUE(tree.exists("outside/x"));
}

}  // namespace
}  // namespace vexa
