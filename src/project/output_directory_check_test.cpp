// Tests of the output directory check and the physical form of paths.
#include "project/output_directory_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "project/test_tree.h"

namespace vexa {
namespace {

// Tests the physical form of paths, and the output directory check built on it, with real folders,
// files and symbolic links. The cases give both input and expected result as paths in the tree,
// which works while the tree's root is itself free of links. The first two tests settle how one
// path is resolved, without and with a remembered parent; the last compares whole verdicts, error
// text included.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

TEST(OutputDirectoryCheck, PhysicalPathOfPathsThatNeedNotExist) {
  TestTree tree;
  tree.folder("real/inner");
  tree.shortcut("alias", tree.path("real"));  // a symbolic link to a folder
  // For missing/a/../b the walk stops asking the disk at missing; a is then added and taken off
  // again as text. In alias/new/deeper the link is replaced by real before new turns out to be
  // missing, so the rest hangs below real.
  const char* cases[][2] = {
      {"real", "real"},
      {"real/", "real"},
      {"real//inner/./", "real/inner"},
      {"real/inner/../inner", "real/inner"},
      {"alias/inner", "real/inner"},
      {"alias/new/deeper", "real/new/deeper"},
      {"missing/a/../b", "missing/b"},
      {"real/missing/../../real/x", "real/x"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(str(physicalPath(String(tree.path(c[0]).c_str()))), tree.path(c[1]));
  }
  EXPECT_EQ(str(physicalPath(String((tree.root() + "\\real\\inner").c_str()))), tree.path("real/inner"));

  // The current directory belongs to the whole process, so both results are taken first and the
  // directory is put back before they are compared.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(tree.path("real").c_str()), 0);
  String relative = physicalPath(String("inner/x"));
  String up = physicalPath(String("../alias"));
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(str(relative), tree.path("real/inner/x"));
  EXPECT_EQ(str(up), tree.path("real"));
  EXPECT_EQ(str(physicalPath(String("/"))), "/");
}

TEST(OutputDirectoryCheck, SharedParentGivesTheSamePhysicalPaths) {
  TestTree tree;
  tree.folder("real/inner");
  tree.folder("real/other");
  tree.folder("elsewhere/target");
  tree.file("real/file.h", "x");
  tree.shortcut("real/link", tree.path("elsewhere/target"));  // a sibling that is a link
  tree.shortcut("alias", tree.path("real"));
  // In this order the remembered parent is used, replaced and used again.
  const char* cases[][2] = {
      {"real/inner", "real/inner"},
      {"real/link", "elsewhere/target"},
      {"real/other", "real/other"},
      {"real/file.h", "real/file.h"},
      {"real/missing", "real/missing"},
      {"alias/inner", "real/inner"},
      {"alias/link", "elsewhere/target"},
      {"real/inner/..", "real"},
      {"real/other", "real/other"},
      {"alias", "real"},
  };
  // One remembered parent serves all cases. real/inner stores real; real/link reuses it but, being
  // a link, is resolved in full. alias/inner replaces the stored parent by alias, whose physical
  // form is real. A last part of ".." bypasses the memory, so the real/other after it still finds
  // alias there and replaces it.
  ResolvedParent parent;
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    String path(tree.path(c[0]).c_str());
    EXPECT_EQ(str(physicalPath(path, parent)), tree.path(c[1]));
    EXPECT_EQ(str(physicalPath(path, parent)), str(physicalPath(path)));
  }
}

struct ConflictCase {
  const char* output;  // relative to the tree
  const char* error;   // expected text with "@" for the tree; "" when safe
};

TEST(OutputDirectoryCheck, RefusesFoldersThatHoldOrLieInInputs) {
  TestTree tree;
  tree.folder("src/A");
  tree.folder("lib/x/B");
  tree.file("eq/p.equation", "A\n");
  tree.file("imports/sub/lib.equation", "B\n");
  tree.shortcut("src-link", tree.path("src"));
  Array<NamedFolder> folders;
  folders.Append(NamedFolder{String("A"), String(tree.path("src/A").c_str())});
  folders.Append(NamedFolder{String("x.B"), String(tree.path("lib/x/B").c_str())});
  // This folder is not created; the check has to compare with it all the same.
  folders.Append(NamedFolder{String("Missing"), String(tree.path("src/Missing").c_str())});
  // The source directory is compared first, then the equation files, then the features. So src,
  // which also contains feature A, is reported for the source directory, and src-link appears
  // under its physical name.
  const ConflictCase cases[] = {
      {"src/.output.p", ""},
      {"out", ""},
      {"lib/other", ""},
      {"src/Ab", ""},  // a sibling that only begins like a feature folder
      {"src", "output directory @/src is or contains the source directory @/src"},
      {"src-link", "output directory @/src is or contains the source directory @/src"},
      {".", "output directory @ is or contains the source directory @/src"},
      {"src/A", "output directory @/src/A is or contains the folder of feature A @/src/A"},
      {"lib", "output directory @/lib is or contains the folder of feature x.B @/lib/x/B"},
      {"lib/x/B/gen", "output directory @/lib/x/B/gen lies inside the folder of feature x.B @/lib/x/B"},
      {"src/Missing/out", "output directory @/src/Missing/out lies inside the folder of feature Missing @/src/Missing"},
      {"eq", "output directory @/eq contains the equation file @/eq/p.equation"},
      {"imports", "output directory @/imports contains the equation file @/imports/sub/lib.equation"},
  };
  Array<String> equationFiles;
  equationFiles.Append(String(tree.path("eq/p.equation").c_str()));
  equationFiles.Append(String(tree.path("imports/sub/lib.equation").c_str()));
  for (const ConflictCase& c : cases) {
    SCOPED_TRACE(c.output);
    String text = outputDirectoryConflict(String(tree.path(c.output).c_str()), String(tree.path("src").c_str()),
                                          equationFiles, folders);
    std::string expected = c.error;
    if (!expected.empty()) expected += "; nothing was removed or written";
    // Puts the tree's root in place of each "@"; the root must not contain that sign itself, or
    // the loop would not end.
    for (size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, tree.root());
    EXPECT_EQ(str(text), expected);
    // A second check of the same step takes the feature folders' physical
    // forms the first one kept, with the same verdict.
    Array<String> physical;
    // Kept forms are reused only when there is one for each of the three folders. The output "out"
    // passes all three, so round 1 reuses them; src/A stops at the first folder, so round 1 clears
    // the single kept form and resolves again.
    for (int round = 0; round < 2; ++round)
      EXPECT_EQ(str(outputDirectoryConflict(String(tree.path(c.output).c_str()), String(tree.path("src").c_str()),
                                            equationFiles, folders, &physical)),
                expected)
          << "round " << round;
  }
}

}  // namespace
}  // namespace vexa
