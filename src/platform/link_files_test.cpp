// Tests of link files and of keeping a shortcut and a link file in step.
#include "platform/link_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/shortcuts.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Checks reading, writing and synchronising on real files in a temporary folder. Set-up makes the
// folder src/A for the pair and two possible targets, lib/B and lib/Old, but neither file of the
// pair, so each test writes the files it needs. Fixed write times decide which file counts as
// newer. Contents or targets that differ from what a sync would write then show whether a file was
// touched.
class LinkFilesTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test works with folders that were
  // not made.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(makeFolders(dir_.path("src/A").Text()));
    ASSERT_TRUE(makeFolders(dir_.path("lib/B").Text()));
    ASSERT_TRUE(makeFolders(dir_.path("lib/Old").Text()));
    folder_ = dir_.path("src/A");
    target_ = dir_.path("lib/B");
    shortcut_ = dir_.path("src/A/B.lnk");
    link_ = dir_.path("src/A/B.link");
  }
  // A failed look-up marks the test as failed but still returns a time, because the fatal ASSERT
  // macros work only in functions that return void.
  FileTime timeOf(const String& path) {
    FileInfo info;
    EXPECT_TRUE(info.fill(path.Text())) << path.Text();
    return info.modificationTime;
  }
  String contents(const String& path) {
    String text;
    EXPECT_TRUE(readWholeFile(path.Text(), text)) << path.Text();
    return text;
  }
  // The time is set after the content, since writing the file would stamp it anew.
  void writeLink(const char* text, FileTime time) {
    ASSERT_TRUE(writeWholeFile(link_.Text(), text, static_cast<uint32_t>(strlen(text))));
    ASSERT_TRUE(setWriteTime(link_.Text(), time));
  }
  TempFolder dir_;
  String folder_, target_, shortcut_, link_;
};

// Covers a carriage return before the newline, a second line that must be ignored, backslashes as
// separators, and a line that is already absolute.
TEST_F(LinkFilesTest, ReadNamesTheFolderOfItsFirstLine) {
  writeLink("../../lib/B\r\nsecond line", FileTime(1, 0));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), target_.Text());
  writeLink("..\\..\\lib\\B", FileTime(1, 0));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), target_.Text());
  writeLink(target_.Text(), FileTime(1, 0));  // an absolute line
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), target_.Text());
}

// The first line is empty both when the file starts with a newline and when it has no bytes at
// all; either way it resolves to src/A.
TEST_F(LinkFilesTest, EmptyFirstLineNamesTheOwnFolder) {
  writeLink("\nsomething", FileTime(1, 0));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), folder_.Text());
  writeLink("", FileTime(1, 0));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), folder_.Text());
}

TEST_F(LinkFilesTest, ReadGivesNothingForMissingFilesOrFolders) {
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), "");
  writeLink("../../lib/gone", FileTime(1, 0));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), "");
  // A folder cannot be read as a file, so the result is empty, unlike that of an empty link file,
  // which names its own folder.
  EXPECT_STREQ(readLinkFile(folder_.Text()).Text(), "");
  EXPECT_STREQ(readLinkFile("").Text(), "");
}

// The base src/A lies two levels below the shared temporary folder, so "../" appears twice before
// lib/B.
TEST_F(LinkFilesTest, WriteStoresTheRelativePathWithoutLineEnd) {
  ConsoleCapture capture;
  ASSERT_TRUE(writeLinkFile(link_.Text(), folder_.Text(), target_.Text(), FileTime(1650000000, 9)));
  EXPECT_STREQ(contents(link_).Text(), "../../lib/B");
  EXPECT_EQ(timeOf(link_), FileTime(1650000000, 9));
  EXPECT_STREQ(readLinkFile(link_.Text()).Text(), target_.Text());
  // A target relative to the folder, and old content replaced.
  ASSERT_TRUE(writeLinkFile(link_.Text(), folder_.Text(), "../../lib/Old"));
  EXPECT_STREQ(contents(link_).Text(), "../../lib/Old");
  EXPECT_STREQ(capture.out().Text(), "");
}

// The folder shares no leading component with the D: path, so the target comes back unchanged and
// its drive colon triggers the message. The call still succeeds.
TEST_F(LinkFilesTest, TargetOnAnotherDriveIsReportedAndWritten) {
  ConsoleCapture capture;
  ASSERT_TRUE(writeLinkFile(link_.Text(), folder_.Text(), "D:/features/B"));
  EXPECT_STREQ(contents(link_).Text(), "D:/features/B");
  String expected("failed to create relpath: ");
  expected += folder_;
  expected += " / D:/features/B\n";
  EXPECT_STREQ(capture.out().Text(), expected.Text());
}

TEST_F(LinkFilesTest, WriteFailsInAMissingFolder) {
  EXPECT_FALSE(writeLinkFile(dir_.path("gone/B.link").Text(), dir_.path("gone").Text(), target_.Text()));
}

// syncLinkPair, one case each, checked by the times and targets of both.
TEST_F(LinkFilesTest, SyncRecreatesAnOlderShortcut) {
  // Both times have the same seconds; only the second value, 0 against 5, makes the link file
  // newer.
  ASSERT_TRUE(createShortcut(shortcut_.Text(), dir_.path("lib/Old").Text(), FileTime(1000, 0)));
  writeLink("stale", FileTime(1000, 5));
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(resolveShortcut(shortcut_.Text()).Text(), target_.Text());
  EXPECT_EQ(timeOf(shortcut_), FileTime(1000, 5));
  // The odd text survives because a sync goes by write times and does not read the link file's
  // content.
  EXPECT_STREQ(contents(link_).Text(), "stale");
  EXPECT_EQ(timeOf(link_), FileTime(1000, 5));
}

// The mirror case: the shortcut is newer by 1 in the second value, so the link file is rewritten
// and the shortcut keeps leading to lib/Old.
TEST_F(LinkFilesTest, SyncRewritesAnOlderLinkFile) {
  writeLink("stale", FileTime(2000, 0));
  ASSERT_TRUE(createShortcut(shortcut_.Text(), dir_.path("lib/Old").Text(), FileTime(2000, 1)));
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(contents(link_).Text(), "../../lib/B");
  EXPECT_EQ(timeOf(link_), FileTime(2000, 1));
  EXPECT_STREQ(resolveShortcut(shortcut_.Text()).Text(), dir_.path("lib/Old").Text());
  EXPECT_EQ(timeOf(shortcut_), FileTime(2000, 1));
}

// Both files disagree with the requested target, yet equal times mean that neither is rewritten.
TEST_F(LinkFilesTest, SyncLeavesEqualTimesAlone) {
  ASSERT_TRUE(createShortcut(shortcut_.Text(), dir_.path("lib/Old").Text(), FileTime(3000, 7)));
  writeLink("stale", FileTime(3000, 7));
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(contents(link_).Text(), "stale");
  EXPECT_STREQ(resolveShortcut(shortcut_.Text()).Text(), dir_.path("lib/Old").Text());
  EXPECT_EQ(timeOf(link_), FileTime(3000, 7));
  EXPECT_EQ(timeOf(shortcut_), FileTime(3000, 7));
}

// Copying the shortcut's time leaves the pair equal, so another sync would change nothing.
TEST_F(LinkFilesTest, SyncWritesAMissingLinkFileWithTheShortcutsTime) {
  ASSERT_TRUE(createShortcut(shortcut_.Text(), target_.Text(), FileTime(4000, 3)));
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(contents(link_).Text(), "../../lib/B");
  EXPECT_EQ(timeOf(link_), FileTime(4000, 3));
  EXPECT_EQ(timeOf(shortcut_), FileTime(4000, 3));
}

TEST_F(LinkFilesTest, SyncCreatesAMissingShortcutWithTheLinkFilesTime) {
  writeLink("../../lib/B", FileTime(5000, 11));
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(resolveShortcut(shortcut_.Text()).Text(), target_.Text());
  EXPECT_EQ(timeOf(shortcut_), FileTime(5000, 11));
  EXPECT_EQ(timeOf(link_), FileTime(5000, 11));
}

TEST_F(LinkFilesTest, SyncWithNeitherFileCreatesOnlyTheShortcut) {
  // No time is passed on when both files are missing, so the shortcut's time can only be bounded
  // from below by a moment taken before the call.
  FileTime before = FileTime::now();
  before.seconds -= 1;  // files are stamped from a coarser clock that may lag by a tick
  ASSERT_TRUE(syncLinkPair(folder_.Text(), "B", target_.Text()));
  EXPECT_STREQ(resolveShortcut(shortcut_.Text()).Text(), target_.Text());
  EXPECT_GE(timeOf(shortcut_).seconds, before.seconds);
  // Only a later sync, finding the shortcut alone, would write the link file.
  EXPECT_FALSE(fileExists(link_.Text()));
}

}  // namespace
}  // namespace vexa
