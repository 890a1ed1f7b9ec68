// Tests of DirectoryReader.
#include "platform/directory_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Builds real folders in a TempFolder and walks them with DirectoryReader, checking names, sizes,
// paths and the end state. The first test gathers entries into maps because readdir promises no
// order; the other two cover stepping past the last entry and folders that do not open.
TEST(DirectoryReader, WalksEveryEntryWithItsStatus) {
  TempFolder dir;
  ASSERT_TRUE(writeWholeFile(dir.path("a.h").Text(), "1", 1));
  ASSERT_TRUE(writeWholeFile(dir.path("b.cpp").Text(), "22", 2));
  ASSERT_TRUE(makeFolder(dir.path("sub").Text()));
  // An ordinary link to nowhere has no status and is passed over; a
  // shortcut to nowhere is a file of its own.
  ASSERT_EQ(symlink("nowhere", dir.path("dangling").Text()), 0);
  ASSERT_EQ(symlink("nowhere", dir.path("old.lnk").Text()), 0);

  std::map<std::string, int64_t> sizes;
  std::map<std::string, bool> folders;
  DirectoryReader reader(dir.root().Text());
  EXPECT_STREQ(reader.folder().Text(), dir.root().Text());
  for (; !reader.atEnd(); reader.next()) {
    sizes[reader.name().Text()] = reader.info().size;
    folders[reader.name().Text()] = reader.info().isFolder();
    EXPECT_STREQ(reader.path().Text(), dir.path(reader.name().Text()).Text());
  }
  // Five entries were made and four are expected: a.h, b.cpp, sub and old.lnk, while dangling
  // fails its status.
  EXPECT_EQ(sizes.size(), 4u);
  EXPECT_EQ(sizes["a.h"], 1);
  EXPECT_EQ(sizes["b.cpp"], 2);
  EXPECT_TRUE(folders["sub"]);
  EXPECT_EQ(sizes.count("old.lnk"), 1u);
  // Asked with count(), since operator[] would insert the missing name and so hide its absence.
  EXPECT_EQ(sizes.count("dangling"), 0u);
}

TEST(DirectoryReader, SingleEntryAndCases) {
  TempFolder dir;
  ASSERT_TRUE(writeWholeFile(dir.path("only").Text(), "", 0));
  String withSlash = dir.root();
  // With the slash already present, path() must not add another, or the comparison below would see
  // "//only".
  withSlash += "/";
  DirectoryReader reader(withSlash.Text());
  ASSERT_FALSE(reader.atEnd());
  EXPECT_STREQ(reader.name().Text(), "only");
  EXPECT_STREQ(reader.path().Text(), dir.path("only").Text());
  reader.next();
  EXPECT_TRUE(reader.atEnd());
  reader.next();  // stays at the end
  EXPECT_TRUE(reader.atEnd());
}

TEST(DirectoryReader, UnopenableFolderIsAtItsEnd) {
  TempFolder dir;
  ASSERT_TRUE(writeWholeFile(dir.path("file").Text(), "", 0));
  for (String path : {dir.path("missing"), dir.path("file"), String("")}) {
    DirectoryReader reader(path.Text());
    EXPECT_TRUE(reader.atEnd());
    // Closing without an open handle must do nothing, and the destructor then closes once more.
    reader.close();
    EXPECT_TRUE(reader.atEnd());
  }
}

}  // namespace
}  // namespace vexa
