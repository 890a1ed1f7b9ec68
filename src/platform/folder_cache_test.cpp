// Tests of FolderCache: each folder is resolved once, through links, and
// the answer stays for the cache's life.
#include "platform/folder_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace vexa
