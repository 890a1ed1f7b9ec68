// Tests of FolderStatus: the same answers as fileStatus, folder after
// folder, and again after the folder held open changed.
#include "platform/folder_status.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// One FolderStatus serves every path, so the order of the paths matters: it decides when the
// folder held open is kept, replaced or fails to open.
TEST(FolderStatus, AnswersAsFileStatusDoes) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(makeFolder(dir.path("F").Text()));
  ASSERT_TRUE(makeFolder(dir.path("G").Text()));
  ASSERT_TRUE(writeWholeFile(dir.path("F/A.h").Text(), "a", 1));
  ASSERT_TRUE(writeWholeFile(dir.path("G/A.h").Text(), "bb", 2));
  ASSERT_EQ(symlink(dir.path("G/A.h").Text(), dir.path("F/B.h").Text()), 0);     // followed
  ASSERT_EQ(symlink(dir.path("G/A.h").Text(), dir.path("F/C.h.lnk").Text()), 0);  // a shortcut: not

  FolderStatus folders;
  // After its backslash is turned, this names the same folder as the path before it, so G stays
  // open.
  std::string back = std::string(dir.path("G").Text()) + "\\A.h";
  // F is held for three files, then G for two. F/none.h fails inside an open folder, none/A.h has
  // no folder to open, and the last path shows that F opens again after that failure.
  for (const std::string& path : {std::string(dir.path("F/A.h").Text()), std::string(dir.path("F/B.h").Text()),
                                  std::string(dir.path("F/C.h.lnk").Text()), std::string(dir.path("G/A.h").Text()),
                                  back, std::string(dir.path("F/none.h").Text()),
                                  std::string(dir.path("none/A.h").Text()), std::string(dir.path("F/A.h").Text())}) {
    SCOPED_TRACE(path);
    struct stat expected;
    struct stat actual;
    bool known = fileStatus(path.c_str(), &expected);
    ASSERT_EQ(folders.status(path.c_str(), &actual), known);
    if (!known) continue;
    // The inode tells which file answered: for F/B.h that of G/A.h, for F/C.h.lnk that of the link
    // itself.
    EXPECT_EQ(actual.st_ino, expected.st_ino);
    EXPECT_EQ(actual.st_size, expected.st_size);
    EXPECT_EQ(actual.st_mode, expected.st_mode);
  }
}

}  // namespace
}  // namespace vexa
