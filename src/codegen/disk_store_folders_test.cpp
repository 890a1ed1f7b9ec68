// Tests of the disk store's folders: a generated file's folder is made
// before its first file, and made again when it has gone since.
#include <gtest/gtest.h>

#include "codegen/generated_file_store.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

TEST(DiskStoreFolders, MakesTheFolderAndMakesItAgainWhenItHasGone) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  String folder = dir.path("out/deep");
  String first = dir.path("out/deep/A.h");
  String second = dir.path("out/deep/B.h");
  GeneratedFileStore& store = diskStore();
  ASSERT_TRUE(store.write(first, folder, String("a\n")));
  ASSERT_TRUE(store.write(second, folder, String("b\n")));
  String text;
  ASSERT_TRUE(readWholeFile(second.Text(), text));
  EXPECT_STREQ(text.Text(), "b\n");

  // Removed behind the store's back: the next write still lands.
  ASSERT_TRUE(removeFolderTree(dir.path("out").Text()));
  ASSERT_TRUE(store.write(first, folder, String("again\n")));
  ASSERT_TRUE(readWholeFile(first.Text(), text));
  EXPECT_STREQ(text.Text(), "again\n");
}

}  // namespace
}  // namespace vexa
