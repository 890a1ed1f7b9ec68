// Tests of FileUnit: the absolute path of its name, through shortcuts, and
// cloning.
#include "frontend/file_unit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "frontend/token_kind.h"
#include "platform/files.h"
#include "platform/folder_cache.h"
#include "platform/folders.h"
#include "platform/shortcuts.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Checks path resolution against real files: the fixture puts sub/x.h in a temporary folder and
// makes that folder current, so the relative names in the tests resolve below root_. The tests
// compare the strings a unit stores, converted to std::string, with paths built from root_.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

class FileUnitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // Goes through absoluteFolder, as the resolver does without a cache, so expected and actual
    // paths agree in form.
    root_ = str(absoluteFolder(dir_.root().Text()));
    ASSERT_TRUE(makeFolder(dir_.path("sub").Text()));
    ASSERT_TRUE(writeWholeFile(dir_.path("sub/x.h").Text(), "x", 1));
    // The current directory belongs to the whole process, so it is kept for TearDown to restore
    // before other tests run.
    saved_ = currentDirectory();
    ASSERT_TRUE(changeDirectory(dir_.root().Text()));
  }
  void TearDown() override { changeDirectory(saved_.Text()); }

  TempFolder dir_;
  std::string root_;
  String saved_;
};

TEST_F(FileUnitTest, TheNameIsKeptAndThePathMadeAbsolute) {
  struct Row {
    const char* name;
    std::string expected;
  } rows[] = {
      {"sub/x.h", root_ + "/sub/x.h"},
      {"sub\\x.h", root_ + "/sub/x.h"},
      {"x.h", root_ + "/x.h"},
      {"sub/../sub/x.h", root_ + "/sub/x.h"},
      {"nowhere/x.h", "nowhere/x.h"},
  };
  FolderCache folders;  // the same answers through the run's cache, asked twice
  for (int pass = 0; pass < 2; ++pass)
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      FileUnit unit(r.name);
      EXPECT_TRUE(unit.isFile());
      EXPECT_EQ(str(unit.name()), r.name);
      EXPECT_EQ(str(unit.absolutePath()), r.expected);
      EXPECT_EQ(str(currentDirectory()), root_);  // restored
      FileUnit cached;
      cached.setName(r.name, &folders);
      EXPECT_EQ(str(cached.absolutePath()), r.expected);
    }
  // Entries go by the folder's text before resolving, so sub/../sub counts apart from sub, and the
  // failed nowhere counts too. The second pass adds none.
  EXPECT_EQ(folders.count(), 4);  // sub (written two ways), ".", sub/../sub, nowhere
}

TEST_F(FileUnitTest, ShortcutsAreFollowed) {
  ASSERT_TRUE(createShortcut(dir_.path("one.lnk").Text(), dir_.path("sub/x.h").Text()));
  ASSERT_TRUE(createShortcut(dir_.path("two.lnk").Text(), dir_.path("one.lnk").Text()));
  FileUnit one("one.lnk");
  EXPECT_EQ(str(one.absolutePath()), root_ + "/sub/x.h");
  FileUnit two("two.lnk");
  EXPECT_EQ(str(two.absolutePath()), root_ + "/sub/x.h");
  // A loop of shortcuts ends.
  ASSERT_TRUE(createShortcut(dir_.path("a.lnk").Text(), dir_.path("sub").Text()));
  // symlink fails on a name that exists, so a.lnk has to go first.
  removeFile(dir_.path("a.lnk").Text());
  symlink("b.lnk", dir_.path("a.lnk").Text());
  symlink("a.lnk", dir_.path("b.lnk").Text());
  FileUnit loop("a.lnk");
  // If each hop yields the other link, the limit of 32, an even number, ends on a.lnk again; its
  // folder part then becomes root_.
  EXPECT_EQ(str(loop.absolutePath()), root_ + "/a.lnk");
}

TEST_F(FileUnitTest, RenamingRecomputesTheAbsolutePath) {
  // Only the folder has to exist: x.h resolves although the root holds no such file.
  FileUnit unit("x.h");
  unit.setName("sub/x.h");
  EXPECT_EQ(str(unit.absolutePath()), root_ + "/sub/x.h");
}

TEST_F(FileUnitTest, CloneKeepsTheClassAndEveryField) {
  FileUnit unit("sub/x.h");
  unit.setSecondText("second");
  unit.setFurtherPath("further");
  unit.writeSourceFileComment = true;
  unit.tokens.append(new Token(50, TokenKind::identifier, "x"));
  // From "/" the relative folder sub no longer leads below root_, so resolving again would change
  // the path expected below.
  ASSERT_TRUE(changeDirectory("/"));  // the clone must not resolve again
  Unit* copy = unit.clone();
  ASSERT_TRUE(copy->isFile());
  // The cast relies on isFile() having been asserted just before.
  FileUnit* file = static_cast<FileUnit*>(copy);
  EXPECT_EQ(str(file->name()), "sub/x.h");
  EXPECT_EQ(str(file->absolutePath()), root_ + "/sub/x.h");
  EXPECT_EQ(str(file->furtherPath()), "further");
  EXPECT_EQ(str(file->secondText()), "second");
  EXPECT_TRUE(file->writeSourceFileComment);
  EXPECT_EQ(file->tokens.count(), 1);
  delete copy;
}

}  // namespace
}  // namespace vexa
