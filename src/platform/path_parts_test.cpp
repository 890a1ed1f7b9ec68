// Tests of PathParts and the executable's path.
#include "platform/path_parts.h"

#include <gtest/gtest.h>

#include "platform/executable_path.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Checks how a path is taken apart, with and without a folder that can be entered, and that the
// program can find its own path. The splitting tests compare the folder, base name, extension and
// key. The last test depends on the name of the test binary.
TEST(PathParts, SplitsAndMakesTheFolderAbsolute) {
  TempFolder dir;
  ASSERT_TRUE(makeFolder(dir.path("sub").Text()));
  String given = dir.path("sub/../sub/Class.Name.h");
  PathParts parts(given.Text());
  EXPECT_STREQ(parts.given.Text(), given.Text());
  EXPECT_STREQ(parts.folder.Text(), dir.path("sub").Text());
  EXPECT_STREQ(parts.baseName.Text(), "Class.Name");
  EXPECT_STREQ(parts.extension.Text(), "h");
  EXPECT_STREQ(parts.key.Text(), dir.path("sub/Class.Name").Text());
}

// None of these folders can be entered, so their text stays as written. Without a separator the
// folder is empty and the key starts with the slash, as in "/plain".
TEST(PathParts, KeepsWhatCannotBeEntered) {
  struct Case {
    const char* path;
    const char* folder;
    const char* base;
    const char* extension;
    const char* key;
  } cases[] = {
      {"plain.cpp", "", "plain", "cpp", "/plain"},
      {"noext", "", "noext", "", "/noext"},
      {"missing/x.cpp", "missing", "x", "cpp", "missing/x"},
      {"missing\\y", "missing", "y", "", "missing/y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PathParts parts(c.path);
    EXPECT_STREQ(parts.folder.Text(), c.folder);
    EXPECT_STREQ(parts.baseName.Text(), c.base);
    EXPECT_STREQ(parts.extension.Text(), c.extension);
    EXPECT_STREQ(parts.key.Text(), c.key);
  }
}

TEST(ExecutablePath, IsThisTestProgram) {
  String path = executablePath("fallback");
  // Holds only while the test binary is called platform_tests; the fallback text would not match.
  EXPECT_TRUE(path.EndsWith("/platform_tests")) << path.Text();
  FileInfo info;
  EXPECT_TRUE(info.fill(path.Text()));
}

}  // namespace
}  // namespace vexa
