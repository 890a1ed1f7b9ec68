// Tests of AppendedFile: previous contents, the changed rule and the time
// an unchanged file gets back.
#include "project/appended_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "diagnostics/log_writer.h"
#include "diagnostics/report_tally.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::string read(const std::string& path) {
  String text;
  EXPECT_TRUE(readWholeFile(path.c_str(), text));
  return std::string(text.Text(), text.Length());
}

FileTime timeOf(const std::string& path) {
  FileInfo info;
  EXPECT_TRUE(info.fill(path.c_str()));
  return info.modificationTime;
}

const FileTime kOld(1000000000, 123456789);

struct ChangeCase {
  const char* name;
  bool existed;           // a file was there before
  const char* previous;   // its contents
  const char* pieces[3];  // appended in this run (null ends)
  bool changed;
};

TEST(AppendedFile, ChangedRuleAndRestoredTime) {
  const ChangeCase cases[] = {
      {"identical in pieces", true, "ab\ncd", {"ab", "\ncd", nullptr}, false},
      {"identical at once", true, "x", {"x", nullptr}, false},
      {"different", true, "ab", {"ac", nullptr}, true},
      {"longer", true, "ab", {"ab", "c", nullptr}, true},
      {"new file", false, "", {"ab", nullptr}, true},
      {"was empty", true, "", {"ab", nullptr}, true},
      {"nothing appended", true, "ab", {nullptr}, true},
      {"only empty pieces", true, "ab", {"", nullptr}, true},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTree tree;
    std::string path = tree.path("out.mk");
    if (c.existed) {
      tree.file("out.mk", c.previous);
      ASSERT_TRUE(setWriteTime(path.c_str(), kOld));
    }
    std::string expected;
    {
      AppendedFile file{String(path.c_str())};
      ASSERT_TRUE(file.isOpen());
      EXPECT_EQ(std::string(file.previousContents().Text()), c.previous);
      EXPECT_EQ(file.previousTime(), c.existed ? kOld : FileTime());
      // The file stays as it was until it is written whole.
      if (c.existed) {
        EXPECT_EQ(read(path), c.previous);
      } else {
        EXPECT_FALSE(fileExists(path.c_str()));
      }
      for (const char* const* piece = c.pieces; *piece; ++piece) {
        EXPECT_TRUE(file.append(*piece, static_cast<uint32_t>(strlen(*piece))));
        expected += *piece;
      }
      EXPECT_EQ(file.isChanged(), c.changed);
      file.close();
      EXPECT_EQ(file.isChanged(), c.changed);  // cached, texts released
      EXPECT_TRUE(file.previousContents().IsEmpty());
      EXPECT_TRUE(file.close());  // a second close does nothing
    }
    EXPECT_EQ(read(path), expected);
    if (c.changed)
      EXPECT_NE(timeOf(path), kOld);
    else
      EXPECT_EQ(timeOf(path), kOld);  // to the nanosecond
  }
}

TEST(AppendedFile, NewFileHasTheModeOfTheUmask) {
  TestTree tree;
  std::string path = tree.path("x.rc");
  {
    AppendedFile file{String(path.c_str())};
    file.append("x", 1);
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// A file that cannot be written is reported and left as it was; a link in
// its place is replaced, never written through.
TEST(AppendedFile, WrittenWholeNeverThroughALinkAndFailuresReported) {
  TestTree tree;
  std::string outside = tree.file("outside.txt", "keep");
  std::string link = tree.path("x.txt");
  ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
  {
    AppendedFile file{String(link.c_str())};
    EXPECT_TRUE(file.previousContents().IsEmpty());
    file.append("new", 3);
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(read(outside), "keep");
  EXPECT_EQ(read(link), "new");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  ReportTally tally;
  AppendedFile missing{String(tree.path("missing-folder/x.txt").c_str())};
  missing.append("x", 1);
  EXPECT_TRUE(missing.isChanged());
  EXPECT_FALSE(missing.close());
  EXPECT_EQ(tally.errors(), 1);
}

}  // namespace
}  // namespace vexa
