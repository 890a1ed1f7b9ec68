// Tests of shortcuts: symbolic links named "*.lnk".
#include "platform/shortcuts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Runs createShortcut and resolveShortcut against real links in a scratch folder holding
// lib/feature, lib/file.h and an empty src. SetUp builds that tree anew for each test, and dir_
// removes it when the fixture goes. Expected targets can be compared as plain text because dir_
// keeps its root in the same absolute form that resolveShortcut returns. Links made with symlink
// test resolving alone; the creation tests read their links back through resolveShortcut.
class ShortcutsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(makeFolders(dir_.path("lib/feature").Text()));
    ASSERT_TRUE(makeFolder(dir_.path("src").Text()));
    ASSERT_TRUE(writeWholeFile(dir_.path("lib/file.h").Text(), "x", 1));
  }
  TempFolder dir_;
};

TEST_F(ShortcutsTest, ResolveGivesTheAbsoluteTarget) {
  ASSERT_EQ(symlink(dir_.path("lib/feature").Text(), dir_.path("src/abs.lnk").Text()), 0);
  ASSERT_EQ(symlink("../lib/feature", dir_.path("src/rel.lnk").Text()), 0);
  // A link to a file takes another path than one to a folder: only the parent part is cleaned, so
  // "../lib/./file.h" loses its dots while the name file.h is kept as written.
  ASSERT_EQ(symlink("../lib/./file.h", dir_.path("src/file.lnk").Text()), 0);
  EXPECT_STREQ(resolveShortcut(dir_.path("src/abs.lnk").Text()).Text(), dir_.path("lib/feature").Text());
  // A relative target is taken from the link's folder, not the current one.
  EXPECT_STREQ(resolveShortcut(dir_.path("src/rel.lnk").Text()).Text(), dir_.path("lib/feature").Text());
  EXPECT_STREQ(resolveShortcut(dir_.path("src/file.lnk").Text()).Text(), dir_.path("lib/file.h").Text());
  String backslashed = dir_.root();
  backslashed += "\\src\\rel.lnk";
  EXPECT_STREQ(resolveShortcut(backslashed.Text()).Text(), dir_.path("lib/feature").Text());
}

TEST_F(ShortcutsTest, ResolveGivesNothingForNonLinksAndDanglingLinks) {
  ASSERT_TRUE(writeWholeFile(dir_.path("src/plain.lnk").Text(), "not a link", 10));
  ASSERT_EQ(symlink("../lib/gone", dir_.path("src/gone.lnk").Text()), 0);
  // Plain files, folders and missing paths already fail in readlink; gone.lnk is read well and
  // fails only at the stat of its target.
  for (const char* p : {"src/plain.lnk", "src/gone.lnk", "src/missing.lnk", "src", "lib/file.h"}) {
    SCOPED_TRACE(p);
    EXPECT_STREQ(resolveShortcut(dir_.path(p).Text()).Text(), "");
  }
  EXPECT_STREQ(resolveShortcut("").Text(), "");
  EXPECT_STREQ(resolveShortcut(nullptr).Text(), "");
}

TEST_F(ShortcutsTest, CreateMakesAResolvableLinkAndReplacesAnOldOne) {
  String shortcut = dir_.path("src/f.lnk");
  ASSERT_TRUE(createShortcut(shortcut.Text(), dir_.path("lib").Text()));
  EXPECT_STREQ(resolveShortcut(shortcut.Text()).Text(), dir_.path("lib").Text());
  // The second call must replace a link already standing there, which rename does in one step.
  ASSERT_TRUE(createShortcut(shortcut.Text(), dir_.path("lib\\feature").Text()));
  EXPECT_STREQ(resolveShortcut(shortcut.Text()).Text(), dir_.path("lib/feature").Text());
  // Only the shortcut itself stands in the folder.
  EXPECT_EQ(listFolder(dir_.path("src").Text()).Count(), 1);
}

TEST_F(ShortcutsTest, CreateTakesARelativeTargetFromTheCurrentDirectory) {
  String previous = currentDirectory();
  ASSERT_TRUE(changeDirectory(dir_.path("lib").Text()));
  bool made = createShortcut(dir_.path("src/r.lnk").Text(), "feature");
  // Restored before made is checked, since a failed ASSERT leaves the test at once and would keep
  // the process inside a folder about to be deleted.
  ASSERT_TRUE(changeDirectory(previous.Text()));
  ASSERT_TRUE(made);
  EXPECT_STREQ(resolveShortcut(dir_.path("src/r.lnk").Text()).Text(), dir_.path("lib/feature").Text());
}

TEST_F(ShortcutsTest, CreateSetsTheTimeOfTheLinkNotOfItsTarget) {
  String target = dir_.path("lib/file.h");
  // The two times differ, so a time set through the link would show up as a changed time on
  // file.h.
  ASSERT_TRUE(setWriteTime(target.Text(), FileTime(1700000000, 1)));
  String shortcut = dir_.path("src/t.lnk");
  ASSERT_TRUE(createShortcut(shortcut.Text(), target.Text(), FileTime(1600000000, 777)));
  FileInfo link, file;
  ASSERT_TRUE(link.fill(shortcut.Text()));
  ASSERT_TRUE(file.fill(target.Text()));
  EXPECT_EQ(link.modificationTime, FileTime(1600000000, 777));
  EXPECT_EQ(file.modificationTime, FileTime(1700000000, 1));
}

TEST_F(ShortcutsTest, CreateFailsWhereNoLinkCanBe) {
  EXPECT_FALSE(createShortcut(dir_.path("missing/x.lnk").Text(), dir_.path("lib").Text()));
  // The temporary link can be made beside src, but rename refuses to put a link over a folder; the
  // checks at the end confirm that src is still one.
  EXPECT_FALSE(createShortcut(dir_.path("src").Text(), dir_.path("lib").Text()));  // a folder
  EXPECT_FALSE(createShortcut("", dir_.path("lib").Text()));
  EXPECT_FALSE(createShortcut(dir_.path("src/e.lnk").Text(), ""));
  struct stat st;
  EXPECT_EQ(stat(dir_.path("src").Text(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
}  // namespace vexa
