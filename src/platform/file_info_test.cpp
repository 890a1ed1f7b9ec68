// Tests of FileInfo and file status, shortcuts included.
#include "platform/file_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Checks FileInfo::fill, fileStatus and fileExists against real files and links in a TempFolder.
// The tests cover an ordinary file and folder, paths without a status, a file that cannot be read,
// and links with and without the ".lnk" ending.
TEST(FileInfo, FillsSizeModeAndTimes) {
  TempFolder dir;
  String f = dir.path("a.h");
  ASSERT_TRUE(writeWholeFile(f.Text(), "12345", 5));
  // The 42 nanoseconds make the later comparisons fail if the part below a second is lost on the
  // way.
  ASSERT_TRUE(setModificationTime(f.Text(), FileTime(1234567890, 42)));
  FileInfo info;
  ASSERT_TRUE(info.fill(f.Text()));
  EXPECT_EQ(info.size, 5);
  EXPECT_TRUE(info.isRegularFile());
  EXPECT_FALSE(info.isFolder());
  EXPECT_EQ(info.modificationTime, FileTime(1234567890, 42));
  EXPECT_EQ(info.lastWriteTime, FileTime(1234567890, 42));
  EXPECT_FALSE(info.changeTime.isZero());

  FileInfo folder;
  ASSERT_TRUE(folder.fill(dir.root().Text()));
  EXPECT_TRUE(folder.isFolder());
}

TEST(FileInfo, MissingPathLeavesTheRecord) {
  TempFolder dir;
  FileInfo info;
  // A marker value: if a failed fill wrote to the record, the 77 would be gone at the end.
  info.size = 77;
  EXPECT_FALSE(info.fill(dir.path("missing").Text()));
  EXPECT_FALSE(info.fill(""));
  EXPECT_FALSE(info.fill(nullptr));
  EXPECT_EQ(info.size, 77);
  struct stat st;
  EXPECT_FALSE(fileStatus(dir.path("missing").Text(), &st));
  EXPECT_FALSE(fileExists(nullptr));
}

TEST(FileInfo, UnreadableFileHasNoHostTimes) {
  // For root, access() grants reading whatever the mode, so the times expected to be zero would be
  // filled.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempFolder dir;
  String f = dir.path("locked");
  ASSERT_TRUE(writeWholeFile(f.Text(), "x", 1));
  // Mode 0 takes away reading, but a status needs no read permission on the file itself, so fill
  // still succeeds and just the three times that depend on access() stay zero.
  chmod(f.Text(), 0);
  FileInfo info;
  ASSERT_TRUE(info.fill(f.Text()));
  EXPECT_FALSE(info.modificationTime.isZero());
  EXPECT_TRUE(info.lastWriteTime.isZero());
  EXPECT_TRUE(info.lastAccessTime.isZero());
}

TEST(FileInfo, ShortcutIsSeenAsItselfOtherLinksAreFollowed) {
  TempFolder dir;
  String target = dir.path("target.h");
  ASSERT_TRUE(writeWholeFile(target.Text(), "123", 3));
  ASSERT_EQ(symlink(target.Text(), dir.path("t.lnk").Text()), 0);
  ASSERT_EQ(symlink(target.Text(), dir.path("plain").Text()), 0);
  ASSERT_EQ(symlink(dir.path("gone").Text(), dir.path("dangling.lnk").Text()), 0);
  ASSERT_EQ(symlink(dir.path("gone").Text(), dir.path("dangling").Text()), 0);

  FileInfo info;
  ASSERT_TRUE(info.fill(dir.path("t.lnk").Text()));
  EXPECT_TRUE(info.isSymbolicLink());
  ASSERT_TRUE(info.fill(dir.path("plain").Text()));
  EXPECT_TRUE(info.isRegularFile());
  // The 3 bytes are the target's; the link's own size would be the length of the path it holds.
  EXPECT_EQ(info.size, 3);
  // A shortcut whose target is gone still exists as a file.
  EXPECT_TRUE(fileExists(dir.path("dangling.lnk").Text()));
  EXPECT_FALSE(fileExists(dir.path("dangling").Text()));
}

}  // namespace
}  // namespace vexa
