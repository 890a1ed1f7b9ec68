// Tests of folders: current directory, absolute folders, creation, listing
// and emptying.
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Asks the host directly, so that the creation tests do not rest on folderExists, which also
// demands search permission.
bool isFolder(const String& path) {
  struct stat st;
  return stat(path.Text(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A failed ASSERT returns from this helper only: the calling test is marked as failed but runs on.
void touch(const String& path) { ASSERT_TRUE(writeWholeFile(path.Text(), "x", 1)) << path.Text(); }

// The host lists entries in no fixed order, so names are sorted before they are compared.
std::vector<std::string> sorted(const Array<String>& names) {
  std::vector<std::string> v;
  for (const String& n : names) v.push_back(n.Text());
  std::sort(v.begin(), v.end());
  return v;
}

// Runs the test body inside the temp folder and returns to where it was.
class FoldersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // Read before the change below, since TearDown has nothing else to return by.
    previous_ = currentDirectory();
    ASSERT_TRUE(changeDirectory(dir_.root().Text()));
  }
  // The current directory belongs to the whole process, so later tests would inherit it. TearDown
  // runs before the members are destroyed, so the process has left the temp folder by the time
  // dir_ goes.
  void TearDown() override { ASSERT_TRUE(changeDirectory(previous_.Text())); }
  TempFolder dir_;
  String previous_;
};

TEST_F(FoldersTest, CurrentDirectoryFollowsChanges) {
  // getcwd gives a path without symbolic links, so this comparison needs a root that holds none
  // either.
  EXPECT_STREQ(currentDirectory().Text(), dir_.root().Text());
  ASSERT_TRUE(makeFolder("sub"));
  EXPECT_TRUE(changeDirectory("sub"));
  EXPECT_STREQ(currentDirectory().Text(), dir_.path("sub").Text());
  EXPECT_TRUE(changeDirectory(".."));
  EXPECT_FALSE(changeDirectory("missing"));
  // An empty path is refused before chdir is called. The last check shows that neither failure
  // moved the process.
  EXPECT_FALSE(changeDirectory(""));
  EXPECT_STREQ(currentDirectory().Text(), dir_.root().Text());
}

TEST_F(FoldersTest, AbsoluteFolder) {
  ASSERT_TRUE(makeFolders("a/b"));
  touch(dir_.path("file"));
  EXPECT_STREQ(absoluteFolder("a/b").Text(), dir_.path("a/b").Text());
  // realpath drops the trailing separator, so the result has none, however the folder was written.
  EXPECT_STREQ(absoluteFolder("a\\b\\").Text(), dir_.path("a/b").Text());
  EXPECT_STREQ(absoluteFolder("a/b/../b/./").Text(), dir_.path("a/b").Text());
  EXPECT_STREQ(absoluteFolder(".").Text(), dir_.root().Text());
  EXPECT_TRUE(folderExists("a"));

  // Missing folders, files and empty texts give nothing and leave the
  // current directory where it was.
  for (const char* bad : {"missing", "a/missing/..", "file", ""}) {
    SCOPED_TRACE(bad);
    // realpath wants each part to exist, so "a/missing/.." is not shortened to "a". The plain file
    // does resolve, and is turned down by the folder check after it.
    EXPECT_STREQ(absoluteFolder(bad).Text(), "");
    EXPECT_FALSE(folderExists(bad));
    EXPECT_STREQ(currentDirectory().Text(), dir_.root().Text());
  }
}

TEST_F(FoldersTest, FolderWithoutSearchPermissionCannotBeEntered) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_TRUE(makeFolder("locked"));
  // With mode 0 it is still a folder that stat can see; only the access check for search
  // permission makes the result empty.
  chmod("locked", 0);
  EXPECT_STREQ(absoluteFolder("locked").Text(), "");
  chmod("locked", 0755);
}

TEST_F(FoldersTest, AbsoluteFromRelative) {
  ASSERT_TRUE(makeFolders("base/x"));
  ASSERT_TRUE(makeFolder("other"));
  String base = dir_.path("base");
  EXPECT_STREQ(absoluteFromRelative(base.Text(), "x").Text(), dir_.path("base/x").Text());
  EXPECT_STREQ(absoluteFromRelative(base.Text(), "../other").Text(), dir_.path("other").Text());
  EXPECT_STREQ(absoluteFromRelative(base.Text(), "..\\other").Text(), dir_.path("other").Text());
  // The joined path is the base with a slash at its end, which resolving takes off again.
  EXPECT_STREQ(absoluteFromRelative(base.Text(), "").Text(), base.Text());
  // A relative base counts from the current directory, which SetUp made the temp folder.
  EXPECT_STREQ(absoluteFromRelative("base", "x").Text(), dir_.path("base/x").Text());
  // An absolute path is taken as it is.
  EXPECT_STREQ(absoluteFromRelative(base.Text(), dir_.path("other").Text()).Text(),
               dir_.path("other").Text());
  EXPECT_STREQ(absoluteFromRelative(base.Text(), "missing").Text(), "");
}

TEST_F(FoldersTest, MakeFolder) {
  EXPECT_TRUE(makeFolder("one"));
  EXPECT_TRUE(isFolder(dir_.path("one")));
  EXPECT_FALSE(makeFolder("one"));            // exists already
  // Nothing is there yet, so mkdir is tried and fails because the parent is missing; makeFolder
  // makes no parents.
  EXPECT_FALSE(makeFolder("missing/child"));  // one level only
  EXPECT_FALSE(makeFolder(""));
}

TEST_F(FoldersTest, MakeFoldersWithExistingParts) {
  ASSERT_TRUE(makeFolder("a"));
  // The first attempt fails with ENOENT. The loop then stops at the slashes at 1 and 3: "a" exists
  // and is skipped, "a/b" is made, and the final attempt makes "a/b/c".
  EXPECT_TRUE(makeFolders("a/b/c"));
  EXPECT_TRUE(isFolder(dir_.path("a/b")));
  EXPECT_TRUE(isFolder(dir_.path("a/b/c")));
  EXPECT_TRUE(makeFolders("a/b/c"));  // all there: still the folder asked for
  EXPECT_TRUE(makeFolders("x\\y\\z\\\\"));
  EXPECT_TRUE(isFolder(dir_.path("x/y/z")));
  // The search for parts starts at index 1, so the leading slash of an absolute path yields no
  // empty part.
  EXPECT_TRUE(makeFolders(dir_.path("abs/p").Text()));
  EXPECT_TRUE(isFolder(dir_.path("abs/p")));
  // A file in the way is a failure.
  touch(dir_.path("file"));
  // Here mkdir reports ENOTDIR, which ends makeFolders without trying the parts; for "file" alone
  // it reports EEXIST, and the check for a folder then fails.
  EXPECT_FALSE(makeFolders("file/sub"));
  EXPECT_FALSE(makeFolders("file"));
  EXPECT_FALSE(makeFolders(""));
}

TEST_F(FoldersTest, ListingHoldsEveryEntryButDots) {
  // A folder with a single file: the first entry the host yields is kept.
  ASSERT_TRUE(makeFolder("single"));
  touch(dir_.path("single/only.h"));
  EXPECT_EQ(sorted(listFolder("single")), std::vector<std::string>{"only.h"});

  ASSERT_TRUE(makeFolder("many"));
  touch(dir_.path("many/b.cpp"));
  // Only "." and ".." are left out; another name that starts with a dot must stay in the listing.
  touch(dir_.path("many/.hidden"));
  ASSERT_TRUE(makeFolder("many/sub"));
  EXPECT_EQ(sorted(listFolder("many\\")), (std::vector<std::string>{".hidden", "b.cpp", "sub"}));

  EXPECT_TRUE(listFolder("missing").IsEmpty());
  // opendir refuses a plain file, which gives the same empty result as a missing folder.
  EXPECT_TRUE(listFolder("single/only.h").IsEmpty());
  EXPECT_TRUE(listFolder("").IsEmpty());
}

TEST_F(FoldersTest, ListingTellsPlainFilesFromPossibleFolders) {
  ASSERT_TRUE(makeFolders("kinds/sub"));
  touch("kinds/file.h");
  // Both targets are relative to the folder "kinds" that holds the links, not to the current
  // directory.
  ASSERT_EQ(symlink("sub", "kinds/to-sub"), 0);
  ASSERT_EQ(symlink("file.h", "kinds/to-file"), 0);
  Array<bool> mayBeFolder;
  Array<String> names = listFolder("kinds", mayBeFolder);
  // The arrays run in parallel; the loop below indexes both by the count of names, so unequal
  // counts must stop the test here.
  ASSERT_EQ(mayBeFolder.Count(), names.Count());
  std::vector<std::string> folders, files;
  for (int32_t i = 0; i < names.Count(); ++i) (mayBeFolder[i] ? folders : files).push_back(names[i].Text());
  std::sort(folders.begin(), folders.end());
  // Links may lead to folders; only the file itself is known to be none.
  EXPECT_EQ(files, std::vector<std::string>{"file.h"});
  // A link to a file is listed as a link, not as a plain file, so it lands among the possible
  // folders; folderExists follows it and settles the matter.
  EXPECT_EQ(folders, (std::vector<std::string>{"sub", "to-file", "to-sub"}));
  EXPECT_TRUE(folderExists("kinds/to-sub"));
  EXPECT_FALSE(folderExists("kinds/to-file"));
  EXPECT_TRUE(listFolder("missing", mayBeFolder).IsEmpty());
  // The array still held the answers for "kinds": it must be emptied even when the folder cannot
  // be opened.
  EXPECT_TRUE(mayBeFolder.IsEmpty());
}

TEST_F(FoldersTest, RemoveFilesBelowKeepsFoldersAndStaysInside) {
  ASSERT_TRUE(makeFolders("out/sub/deeper"));
  ASSERT_TRUE(makeFolder("outside"));
  touch(dir_.path("out/a.h"));
  touch(dir_.path("out/sub/b.cpp"));
  touch(dir_.path("out/sub/deeper/c.dep"));
  touch(dir_.path("outside/keep.h"));
  // The trap of this test: a removal that followed this link would delete outside/keep.h. lstat
  // reports the link itself, which is no folder, so it is unlinked and not entered.
  ASSERT_EQ(symlink(dir_.path("outside").Text(), dir_.path("out/sub/link").Text()), 0);

  removeFilesBelow("out");
  EXPECT_TRUE(isFolder(dir_.path("out/sub/deeper")));
  EXPECT_TRUE(listFolder("out/sub/deeper").IsEmpty());
  EXPECT_EQ(sorted(listFolder("out")), std::vector<std::string>{"sub"});
  // The link is gone along with b.cpp, while the real subfolder stays.
  EXPECT_EQ(sorted(listFolder("out/sub")), std::vector<std::string>{"deeper"});
  EXPECT_EQ(sorted(listFolder("outside")), std::vector<std::string>{"keep.h"});

  removeFilesBelow("missing");  // nothing to do, no crash
  // An empty path returns before anything is listed; the missing folder above just yields no
  // names.
  removeFilesBelow("");
}

}  // namespace
}  // namespace vexa
