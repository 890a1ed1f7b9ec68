// Tests of whole-file reads and writes, copies, removal and file times.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/directory_reader.h"
#include "platform/file_changes.h"
#include "platform/file_info.h"
#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// A failed `fill` is recorded as a test failure without stopping the test. The status is read
// afresh on each call, so a check made after a change sees the new times and mode.
FileInfo infoOf(const String& path) {
  FileInfo info;
  EXPECT_TRUE(info.fill(path.Text())) << path.Text();
  return info;
}

// The names in a folder, sorted, separated by blanks.
std::string listedNames(const String& folder) {
  // The set puts the names in order, so the text can be compared as a whole whatever order the
  // folder lists them in.
  std::set<std::string> names;
  for (DirectoryReader reader(folder.Text()); !reader.atEnd(); reader.next())
    if (reader.name()[0] != '.') names.insert(reader.name().Text());
  std::string text;
  // The first name gets no blank in front: the set {"f.h", "old", "other"} becomes "f.h old
  // other".
  for (const std::string& n : names) text += (text.empty() ? "" : " ") + n;
  return text;
}

// gtest makes a new fixture object for each test, so each starts with a `TempFolder` of its own.
// The ASSERT in `SetUp` keeps the test body from running when that folder could not be made.
class FilesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  TempFolder dir_;
};

TEST_F(FilesTest, ReadWholeFileKeepsEveryByte) {
  // Longer than one read piece, with NULs and carriage returns.
  std::string bytes;
  // The pattern of 251 values does not line up with the read piece of 65535 bytes: each piece
  // starts 24 values further on, so a piece lost, doubled or swapped shows up. The 200005 bytes
  // need at least four reads (3 * 65535 = 196605, then 3400).
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i % 251);
  bytes += "\r\nend";
  String path = dir_.path("data.bin");
  ASSERT_TRUE(writeWholeFile(path.Text(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  // The old text must be gone after the read: `readWholeFile` replaces what the string held and
  // does not append to it.
  String contents("old");
  ASSERT_TRUE(readWholeFile(path.Text(), contents));
  // The first byte is a NUL, so a C string comparison would see an empty text; the length has to
  // be part of the check.
  EXPECT_EQ(std::string(contents.Text(), contents.Length()), bytes);

  String empty = dir_.path("empty");
  ASSERT_TRUE(writeWholeFile(empty.Text(), "", 0));
  // `contents` still holds the 200005 bytes from above, so this also shows that an empty file
  // clears the string. With n = 0 no write is made at all; opening with O_CREAT is what makes the
  // file.
  ASSERT_TRUE(readWholeFile(empty.Text(), contents));
  EXPECT_EQ(contents.Length(), 0u);
}

TEST_F(FilesTest, ReadWholeFileAcceptsBackslashes) {
  ASSERT_TRUE(makeFolder(dir_.path("sub").Text()));
  ASSERT_TRUE(writeWholeFile(dir_.path("sub/f.h").Text(), "abc", 3));
  String contents;
  // Only the tail gets backslashes. To the host a backslash is an ordinary character in a name, so
  // the file is found only because `readWholeFile` turns the path with `withSlashes` before it
  // opens it.
  String backslashed = dir_.root();
  backslashed += "\\sub\\f.h";
  ASSERT_TRUE(readWholeFile(backslashed.Text(), contents));
  EXPECT_STREQ(contents.Text(), "abc");
}

TEST_F(FilesTest, ReadingWhatIsNotAFileFails) {
  String contents("untouched");
  EXPECT_FALSE(readWholeFile(dir_.path("missing").Text(), contents));
  // Opening a folder for reading succeeds on Linux; it is the first `read` that fails. The bytes
  // are gathered in a local string and moved into `contents` only after a complete read, which is
  // why "untouched" survives.
  EXPECT_FALSE(readWholeFile(dir_.root().Text(), contents));  // a folder
  EXPECT_FALSE(readWholeFile("", contents));
  EXPECT_FALSE(readWholeFile(nullptr, contents));
  EXPECT_STREQ(contents.Text(), "untouched");
  // O_CREAT makes the file but not the folders above it.
  EXPECT_FALSE(writeWholeFile(dir_.path("missing/f").Text(), "x", 1));
}

TEST_F(FilesTest, ReplaceWholeFileSwapsTheContentsAtOnce) {
  String path = dir_.path("f.h");
  // Nothing is at the path yet: `lstat` fails in `mayReplaceFile`, which lets the call go on, so
  // the first replacement is a plain creation.
  ASSERT_TRUE(replaceWholeFile(path.Text(), "first", 5));
  ASSERT_TRUE(writeWholeFile(dir_.path("other").Text(), "x", 1));
  // A hard link to the old file keeps the old contents: the new ones went
  // to a new file that was moved over the name.
  ASSERT_EQ(link(path.Text(), dir_.path("old").Text()), 0);
  ASSERT_TRUE(replaceWholeFile(path.Text(), "second", 6));
  String contents;
  ASSERT_TRUE(readWholeFile(path.Text(), contents));
  EXPECT_STREQ(contents.Text(), "second");
  ASSERT_TRUE(readWholeFile(dir_.path("old").Text(), contents));
  EXPECT_STREQ(contents.Text(), "first");
  struct stat status;
  ASSERT_EQ(stat(path.Text(), &status), 0);
  mode_t mask = umask(0);
  umask(mask);
  // `mkostemp` creates the temporary with mode 0600, so the mode seen here comes from the `fchmod`
  // before the rename. With a umask of 022, 0666 becomes 0644.
  EXPECT_EQ(status.st_mode & 0777u, 0666u & ~mask);
  // A file that cannot be written leaves nothing behind.
  EXPECT_FALSE(replaceWholeFile(dir_.path("missing/f").Text(), "x", 1));
  // "other" is a regular file, so nothing can be made below it. `mayReplaceFile` passes this path,
  // as `lstat` finds nothing there; the call fails when `mkostemp` tries to make the temporary.
  EXPECT_FALSE(replaceWholeFile(dir_.path("other/f").Text(), "x", 1));
  EXPECT_FALSE(replaceWholeFile("", "x", 1));
  EXPECT_EQ(listedNames(dir_.root()), "f.h old other");
}

TEST_F(FilesTest, CopyReplacesTheTargetAndKeepsTheWriteTime) {
  String from = dir_.path("from.ico");
  String to = dir_.path("to.ico");
  ASSERT_TRUE(writeWholeFile(from.Text(), "new contents", 12));
  ASSERT_TRUE(writeWholeFile(to.Text(), "old", 3));
  // The time is set after the contents are written, since a write would move it again. The `chmod`
  // that follows leaves the write time alone.
  ASSERT_TRUE(setModificationTime(from.Text(), FileTime(1500000000, 123456789)));
  chmod(from.Text(), 0640);

  ASSERT_TRUE(copyFile(from.Text(), to.Text()));
  String contents;
  ASSERT_TRUE(readWholeFile(to.Text(), contents));
  EXPECT_STREQ(contents.Text(), "new contents");
  EXPECT_EQ(infoOf(to).modificationTime, FileTime(1500000000, 123456789));
  // `fchmod` is not subject to the umask, so the copy has exactly the source's 0640.
  EXPECT_EQ(infoOf(to).mode & 0777, 0640u);
  // Nothing is left beside the target.
  EXPECT_EQ(listFolder(dir_.root().Text()).Count(), 2);

  // Onto itself: the contents stay.
  ASSERT_TRUE(copyFile(to.Text(), to.Text()));
  // The source is read through its open descriptor into a temporary, and only then does `rename`
  // put that over the name, so the file is not emptied while it is still being read.
  ASSERT_TRUE(readWholeFile(to.Text(), contents));
  EXPECT_STREQ(contents.Text(), "new contents");
}

TEST_F(FilesTest, FailedCopyLeavesTheTargetAlone) {
  String to = dir_.path("to");
  ASSERT_TRUE(writeWholeFile(to.Text(), "keep", 4));
  // The three copies stop at different steps: opening the source, the check that it is a regular
  // file, and making the temporary in a folder that does not exist. None gets as far as the
  // rename.
  EXPECT_FALSE(copyFile(dir_.path("missing").Text(), to.Text()));
  EXPECT_FALSE(copyFile(dir_.root().Text(), to.Text()));  // a folder
  EXPECT_FALSE(copyFile(to.Text(), dir_.path("no/such/folder/x").Text()));
  String contents;
  ASSERT_TRUE(readWholeFile(to.Text(), contents));
  EXPECT_STREQ(contents.Text(), "keep");
  EXPECT_EQ(listFolder(dir_.root().Text()).Count(), 1);
}

TEST_F(FilesTest, RemoveFile) {
  String f = dir_.path("f");
  ASSERT_TRUE(writeWholeFile(f.Text(), "x", 1));
  EXPECT_TRUE(removeFile(f.Text()));
  EXPECT_FALSE(fileExists(f.Text()));
  // A file already gone counts as a failure, since `unlink` finds no such name.
  EXPECT_FALSE(removeFile(f.Text()));
  EXPECT_FALSE(removeFile(dir_.root().Text()));  // folders stay
}

// A missing path is refused before anything is opened, with errno telling
// why: callers put the system's text for errno into their reports.
TEST_F(FilesTest, EveryOperationRefusesAMissingPathWithEinval) {
  String file = dir_.path("f");
  ASSERT_TRUE(writeWholeFile(file.Text(), "x", 1));
  String contents;
  // The lambdas capture nothing, so they convert to plain function pointers. `other` is a usable
  // file that only the two `copyFile` cases need: it fills the side not under test, so the missing
  // path alone can cause the refusal.
  struct Case {
    const char* name;
    bool (*call)(const char* path, const char* other);
  } const cases[] = {
      {"readWholeFile", [](const char* p, const char*) { String s; return readWholeFile(p, s); }},
      {"readRegularFile", [](const char* p, const char*) { String s; return readRegularFile(p, s); }},
      {"writeWholeFile", [](const char* p, const char*) { return writeWholeFile(p, "x", 1); }},
      {"replaceWholeFile", [](const char* p, const char*) { return replaceWholeFile(p, "x", 1); }},
      {"appendToFile", [](const char* p, const char*) { return appendToFile(p, "x", 1); }},
      {"copyFile from", [](const char* p, const char* other) { return copyFile(p, other); }},
      {"copyFile to", [](const char* p, const char* other) { return copyFile(other, p); }},
      {"removeFile", [](const char* p, const char*) { return removeFile(p); }},
      {"setModificationTime", [](const char* p, const char*) { return setModificationTime(p, FileTime()); }},
      {"setWriteTimeToNow", [](const char* p, const char*) { return setWriteTimeToNow(p); }},
  };
  for (const Case& c : cases) {
    // The cast gives both list elements the type `const char*`, without which the list's type
    // could not be deduced.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
      // Cleared each time, or the EINVAL left by the case before would pass for this one's.
      errno = 0;
      EXPECT_FALSE(c.call(path, file.Text())) << c.name;
      EXPECT_EQ(errno, EINVAL) << c.name << (path ? " of \"\"" : " of null");
    }
  }
  ASSERT_TRUE(readWholeFile(file.Text(), contents));
  EXPECT_STREQ(contents.Text(), "x");
}

TEST_F(FilesTest, WriteTimesAreExact) {
  String f = dir_.path("f.cpp");
  ASSERT_TRUE(writeWholeFile(f.Text(), "x", 1));
  // Kept for comparison: `setWriteTime` passes UTIME_OMIT for the access time, which must leave it
  // as it is.
  FileTime access = infoOf(f).accessTime;

  // Same second, different nanoseconds: both are kept apart.
  ASSERT_TRUE(setWriteTime(f.Text(), FileTime(1600000000, 5)));
  EXPECT_EQ(infoOf(f).modificationTime, FileTime(1600000000, 5));
  EXPECT_EQ(infoOf(f).lastWriteTime, FileTime(1600000000, 5));
  EXPECT_EQ(infoOf(f).modificationTime.seconds, 1600000000);
  EXPECT_EQ(infoOf(f).accessTime, access);  // only the write time moved

  // 999999999 is the largest nanosecond part; rounding it up anywhere would carry into second
  // 1600000001.
  ASSERT_TRUE(setModificationTime(f.Text(), FileTime(1600000000, 999999999), true));
  EXPECT_EQ(infoOf(f).modificationTime, FileTime(1600000000, 999999999));
  EXPECT_EQ(infoOf(f).accessTime, FileTime(1600000000, 999999999));

  FileTime before = FileTime::now();
  before.seconds -= 1;  // files are stamped from a coarser clock that may lag by a tick
  ASSERT_TRUE(setWriteTimeToNow(f.Text()));
  EXPECT_GE(infoOf(f).modificationTime.seconds, before.seconds);
  EXPECT_EQ(infoOf(f).accessTime, FileTime(1600000000, 999999999));

  EXPECT_FALSE(setWriteTime(dir_.path("missing").Text(), FileTime(1, 0)));
  EXPECT_FALSE(setWriteTimeToNow(dir_.path("missing").Text()));
  // Setting a time must not create the file.
  EXPECT_FALSE(fileExists(dir_.path("missing").Text()));
}

// What is in a file's place decides how it is replaced: a link is replaced
// itself (what it points to stays), a folder and a read-only file are not
// replaced; a failure names its reason in errno and leaves no temporary.
TEST_F(FilesTest, ReplaceWholeFileNeverThroughALinkNorOverAFolder) {
  struct Case {
    const char* name;
    const char* setup;  // "link", "folder", "read-only" or "" (a file)
    bool replaced;
    int error;
  };
  const Case cases[] = {
      {"file", "", true, 0},
      {"link", "link", true, 0},
      {"folder", "folder", false, EISDIR},
      {"read-only", "read-only", false, EACCES},
  };
  String outside = dir_.path("outside.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.setup) == "read-only" && geteuid() == 0) continue;  // permissions do not bind root
    ASSERT_TRUE(writeWholeFile(outside.Text(), "outside", 7));
    // A new folder for each case keeps "outside.txt" out of the listing below and lets no target
    // carry over to the next case.
    TempFolder folder;
    String target = folder.path("out.h");
    std::string setup = c.setup;
    if (setup == "link") {
      ASSERT_EQ(symlink(outside.Text(), target.Text()), 0);
    } else if (setup == "folder") {
      ASSERT_TRUE(makeFolder(target.Text()));
    } else {
      ASSERT_TRUE(writeWholeFile(target.Text(), "old", 3));
      if (setup == "read-only") {
        ASSERT_EQ(chmod(target.Text(), 0444), 0);
      }
    }
    errno = 0;
    EXPECT_EQ(replaceWholeFile(target.Text(), "new", 3), c.replaced);
    // A successful call may leave any value in errno, so there it is compared with itself, which
    // holds; only a refusal must give the case's error.
    EXPECT_EQ(errno, c.replaced ? errno : c.error);
    String text;
    if (c.replaced) {
      struct stat st;
      // `lstat` and not `stat`: through a link left in place, `stat` would report the regular file
      // it points to and the check would pass.
      ASSERT_EQ(lstat(target.Text(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      ASSERT_TRUE(readWholeFile(target.Text(), text));
      EXPECT_STREQ(text.Text(), "new");
    }
    ASSERT_TRUE(readWholeFile(outside.Text(), text));
    EXPECT_STREQ(text.Text(), "outside");
    EXPECT_EQ(listedNames(folder.root()), "out.h");  // no temporary left
    chmod(target.Text(), 0644);
  }
}

TEST_F(FilesTest, TimesAndReadsOfALinkNeverReachWhatItPointsTo) {
  String outside = dir_.path("outside.cpp");
  ASSERT_TRUE(writeWholeFile(outside.Text(), "x", 1));
  ASSERT_TRUE(setWriteTime(outside.Text(), FileTime(1000000000)));
  String link = dir_.path("A.cpp");
  ASSERT_EQ(symlink(outside.Text(), link.Text()), 0);
  EXPECT_TRUE(setWriteTimeToNow(link.Text()));
  EXPECT_TRUE(setWriteTime(link.Text(), FileTime(1100000000)));
  EXPECT_EQ(infoOf(outside).modificationTime, FileTime(1000000000));
  struct stat st;
  // `infoOf` would follow this link, as its name does not end in ".lnk", so the link's own time is
  // read with `lstat`.
  ASSERT_EQ(lstat(link.Text(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);

  String text("kept");
  errno = 0;
  EXPECT_FALSE(readRegularFile(link.Text(), text));
  EXPECT_EQ(errno, ELOOP);
  // Here the open succeeds and the S_ISREG check refuses, whereas the link above already fails in
  // `open` because of O_NOFOLLOW.
  EXPECT_FALSE(readRegularFile(dir_.root().Text(), text));  // nor a folder
  EXPECT_STREQ(text.Text(), "kept");
  FileTime time;
  ASSERT_TRUE(readRegularFile(outside.Text(), text, &time));
  EXPECT_STREQ(text.Text(), "x");
  EXPECT_EQ(time, FileTime(1000000000));
}

TEST(TemporaryNames, OnlyTheMarkAndSixLetters) {
  // The last mark decides: in "x.vexa-y.h.vexa-write-a1B2c3" the first ".vexa-" is followed by no
  // known kind, but the second by "write-" and six letters. "a1B2c" has five and "a1B2c34" seven,
  // so both are refused; ".vexa.outputs" lacks the dash and "vexa-write-a1B2c3" the dot.
  const std::pair<const char*, bool> cases[] = {
      {"A.h.vexa-write-a1B2c3", true},  {"logo.ico.vexa-copy-XyZ123", true},
      {"A.h.vexa-write-a1B2c", false},  {"A.h.vexa-write-a1B2c34", false},
      {"A.h.vexa-other-a1B2c3", false}, {"A.h", false},
      {".vexa.outputs", false},         {"vexa-write-a1B2c3", false},
      {"x.vexa-y.h.vexa-write-a1B2c3", true},
      {".vexa-write-a1B2c3", true},     {".vexa-copy-a1B2c3", true},
      {".vexa-held-a1B2c3", true},      {".vexa-write-a1B2c", false},
      {".vexa-held-a1B2c3x", false},    {".vexa-tmp-a1B2c3", false},
  };
  for (const auto& [name, temporary] : cases) EXPECT_EQ(isTemporaryName(name), temporary) << name;
}

// The watcher is asked before every change, with the file's path; a
// refusal fails the change with its errno and changes nothing; its own
// changes pass unasked.
TEST_F(FilesTest, TheWatcherIsAskedFirstAndMayRefuse) {
  struct Watch {
    std::vector<std::string> asked;
    bool refuse = false;
    String own;
  } watch;
  watch.own = dir_.path("own.txt");
  auto watcher = [](const char* path, void* context) {
    auto* w = static_cast<Watch*>(context);
    w->asked.push_back(path);
    // This append comes to the gate while the gate is asking the watcher. The recursive mutex lets
    // the same thread in again, and the `watching` flag lets the change pass without asking, which
    // would otherwise recurse without end.
    if (!w->refuse) return appendToFile(w->own.Text(), "+", 1);
    errno = EROFS;
    return false;
  };
  String file = dir_.path("f.h");
  // The gate keeps a pointer to the local `watch`, so the watcher must be taken away before the
  // test returns. Up to that point only EXPECT checks are used, since a failing ASSERT would leave
  // the test early.
  watchFileChanges(watcher, &watch);
  EXPECT_TRUE(replaceWholeFile(file.Text(), "one", 3));
  EXPECT_FALSE(watch.asked.empty());
  // Creating, writing, chmod, closing and renaming each ask with the target's path, not with the
  // temporary's.
  for (const std::string& path : watch.asked) EXPECT_EQ(path, file.Text());
  watch.refuse = true;
  watch.asked.clear();
  errno = 0;
  EXPECT_FALSE(replaceWholeFile(file.Text(), "two", 3));
  EXPECT_EQ(errno, EROFS);
  EXPECT_FALSE(setWriteTime(file.Text(), FileTime(5)));
  EXPECT_FALSE(removeFile(file.Text()));
  // Each refused call stops at its first question ("create", "utime" and "remove"), so three calls
  // ask three times.
  EXPECT_EQ(watch.asked.size(), 3u);
  watchFileChanges(nullptr, nullptr);
  String text;
  ASSERT_TRUE(readWholeFile(file.Text(), text));
  EXPECT_STREQ(text.Text(), "one");
  // "own.txt" is there because the watcher's own appends went through.
  EXPECT_EQ(listedNames(dir_.root()), "f.h own.txt");
}

TEST(FileTime, OrdersBySecondsThenNanoseconds) {
  // The defaulted comparison goes by the order in which the members are declared, so `seconds`
  // must stay ahead of `nanoseconds` in `FileTime`.
  EXPECT_LT(FileTime(10, 999999999), FileTime(11, 0));
  EXPECT_LT(FileTime(10, 1), FileTime(10, 2));
  EXPECT_EQ(FileTime(10, 2), FileTime(10, 2));
  EXPECT_TRUE(FileTime().isZero());
  EXPECT_FALSE(FileTime(0, 1).isZero());
}

}  // namespace
}  // namespace vexa
