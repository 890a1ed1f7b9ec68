// Tests of FolderCache: each folder is resolved once, through links, and
// the answer stays for the cache's life.
#include "platform/folder_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

TEST(FolderCache, ResolvesEachFolderOnceThroughLinks) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  String real = dir.path("real");
  String link = dir.path("link");
  ASSERT_TRUE(makeFolder(real.Text()));
  ASSERT_EQ(symlink(real.Text(), link.Text()), 0);

  FolderCache cache;
  EXPECT_STREQ(cache.absolute(link).Text(), absoluteFolder(real.Text()).Text());
  EXPECT_STREQ(cache.absolute(real).Text(), absoluteFolder(real.Text()).Text());
  EXPECT_TRUE(cache.absolute(dir.path("missing")).IsEmpty());
  EXPECT_EQ(cache.count(), 3);

  // Asked again, the first answer comes back without resolving anew: the
  // link now points elsewhere, the cache still names the first target.
  String other = dir.path("other");
  ASSERT_TRUE(makeFolder(other.Text()));
  ASSERT_EQ(unlink(link.Text()), 0);
  ASSERT_EQ(symlink(other.Text(), link.Text()), 0);
  EXPECT_STREQ(cache.absolute(link).Text(), absoluteFolder(real.Text()).Text());
  // A part of a longer text is its own folder.
  String withName(link);
  withName += "/x.h";
  EXPECT_STREQ(cache.absolute(withName.Text(), link.Length()).Text(), absoluteFolder(real.Text()).Text());
  EXPECT_EQ(cache.count(), 3);
}

// Folders inside one parent are resolved from the parent's answer: the
// result must be what resolving each whole path gives, through a link in
// the parent's place and for a link, a file or a missing entry inside it.
TEST(FolderCache, FoldersInsideOneParentResolveAsTheWholePath) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  String real = dir.path("real");
  String target = dir.path("target");
  ASSERT_TRUE(makeFolder(real.Text()));
  ASSERT_TRUE(makeFolder(target.Text()));
  ASSERT_TRUE(makeFolder(dir.path("real/a").Text()));
  ASSERT_TRUE(makeFolder(dir.path("real/b").Text()));
  ASSERT_EQ(symlink(real.Text(), dir.path("up").Text()), 0);
  ASSERT_EQ(symlink(target.Text(), dir.path("real/inner").Text()), 0);
  ASSERT_TRUE(writeWholeFile(dir.path("real/file").Text(), "x", 1));

  const char* cases[] = {"real/a", "real/b", "up/a", "up/b", "real/inner", "up/inner",
                         "real/file", "real/missing", "up/missing", "real/a/.", "up/a/..", "up", "real"};
  FolderCache cache;
  for (const char* relative : cases) {
    String path = dir.path(relative);
    EXPECT_STREQ(cache.absolute(path).Text(), absoluteFolder(path.Text()).Text()) << relative;
  }
  // Only the folders asked for count, not the parents resolved for them.
  EXPECT_EQ(cache.count(), 13);
  EXPECT_STREQ(cache.absolute(dir.path("up/a")).Text(), absoluteFolder(dir.path("real/a").Text()).Text());
  EXPECT_STREQ(cache.absolute(dir.path("up/inner")).Text(), absoluteFolder(target.Text()).Text());
}

}  // namespace
}  // namespace vexa
