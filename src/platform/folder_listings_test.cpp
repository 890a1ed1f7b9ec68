// Tests of FolderListings: a listing taken is the one listFolderEntries
// gives, and none is handed out once the process has changed a file since
// the listings were read, so that a reader never works from a folder as it
// was before its own run wrote into it.
#include "platform/folder_listings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/shortcuts.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

std::set<std::string> names(const Array<FolderEntry>& entries) {
  std::set<std::string> result;
  for (const FolderEntry& entry : entries) result.insert(entry.name.Text());
  return result;
}

class FolderListingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(makeFolder(dir.path("F").Text()));
    ASSERT_TRUE(makeFolder(dir.path("G").Text()));
    ASSERT_TRUE(makeFolder(dir.path("G/sub").Text()));
    ASSERT_TRUE(writeWholeFile(dir.path("F/A.h").Text(), "a", 1));
    ASSERT_TRUE(writeWholeFile(dir.path("G/B.h").Text(), "b", 1));
    folders.Append(dir.path("F"));
    folders.Append(dir.path("G"));
    folders.Append(dir.path("none"));
    folders.Append(dir.path("F"));  // named twice: listed once
  }

  TempFolder dir;
  Array<String> folders;
};

TEST_F(FolderListingsTest, TakesWhatTheListingSaysOncePerFolder) {
  FolderListings listings;
  listings.read(folders);
  Array<FolderEntry> entries;
  bool listed = false;
  int error = -1;
  ASSERT_TRUE(listings.take(dir.path("G"), entries, &listed, &error));
  EXPECT_TRUE(listed);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(names(entries), (std::set<std::string>{"B.h", "sub"}));
  for (const FolderEntry& entry : entries)
    EXPECT_EQ(entry.kind, entry.name == "sub" ? EntryKind::folder : EntryKind::regular) << entry.name.Text();

  ASSERT_TRUE(listings.take(dir.path("F"), entries, &listed, &error));
  EXPECT_EQ(names(entries), (std::set<std::string>{"A.h"}));
  // Each listing once; the second feature of the same folder lists anew.
  EXPECT_FALSE(listings.take(dir.path("F"), entries, &listed, &error));

  // A folder that is not there: the listing's failure, with its reason.
  ASSERT_TRUE(listings.take(dir.path("none"), entries, &listed, &error));
  EXPECT_FALSE(listed);
  EXPECT_EQ(error, ENOENT);

  // A folder not read at all.
  EXPECT_FALSE(listings.take(dir.path("F/A.h"), entries, &listed, &error));
}

TEST_F(FolderListingsTest, NoneAfterTheProcessChangedAFile) {
  // A file written, a shortcut made (no gate of its own), a file removed:
  // after each, what was listed may be out of date.
  const char* cases[] = {"write", "shortcut", "remove"};
  for (const char* change : cases) {
    SCOPED_TRACE(change);
    FolderListings listings;
    listings.read(folders);
    Array<FolderEntry> entries;
    bool listed = false;
    int error = 0;
    ASSERT_TRUE(listings.take(dir.path("G"), entries, &listed, &error));  // before the change
    String what(change);
    if (what == "write") {
      ASSERT_TRUE(writeWholeFile(dir.path("F/new.link").Text(), "x", 1));
    } else if (what == "shortcut") {
      ASSERT_TRUE(createShortcut(dir.path("F/X.lnk").Text(), dir.path("G").Text()));
    } else {
      ASSERT_TRUE(writeWholeFile(dir.path("G/gone.h").Text(), "x", 1));
      listings.read(folders);  // read again after that write
      ASSERT_TRUE(listings.take(dir.path("G"), entries, &listed, &error));
      EXPECT_EQ(names(entries).count("gone.h"), 1u);
      removeFilesBelow(dir.path("G").Text());
    }
    EXPECT_FALSE(listings.take(dir.path("F"), entries, &listed, &error));
    EXPECT_FALSE(listings.take(dir.path("none"), entries, &listed, &error));
  }
}

}  // namespace
}  // namespace vexa
