// Tests of SysCall: results of the wrapped calls and their fatal reports.
#include "diagnostics/sys_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/memory_file.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Gives each test its own temporary folder and a stream that prints into memory, so a test can
// compare the exact reports, or check that there were none.
class SysCallTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, so no test works on a folder that
    // was not created.
    ASSERT_TRUE(dir_.ok());
    ms_.setOutput(memory_.file());
  }
  std::string reported() { return memory_.text(); }
  TempFolder dir_;
  MemoryFile memory_;
  MessageStream ms_{nullptr};
};

// One failing call per wrapper that can be made to fail simply, in the same order as the expected
// lines. A missing path gives ENOENT and descriptor -1 gives EBADF; the wording after the last
// colon comes from strerror().
TEST_F(SysCallTest, FailuresAreReportedAsFatal) {
  std::string missing = dir_.path("missing").Text();
  struct stat st;
  EXPECT_EQ(SysCall::open(missing.c_str(), O_RDONLY, 0, &ms_), -1);
  EXPECT_EQ(SysCall::stat(missing.c_str(), &st, &ms_), -1);
  EXPECT_EQ(SysCall::chdir(missing.c_str(), &ms_), -1);
  EXPECT_EQ(SysCall::opendir(missing.c_str(), &ms_), nullptr);
  EXPECT_EQ(SysCall::close(-1, &ms_), -1);
  EXPECT_EQ(SysCall::fstat(-1, &st, &ms_), -1);
  char byte;
  EXPECT_EQ(SysCall::read(-1, &byte, 1, &ms_), -1);
  // Takes the wrapper's own null branch, which must report just like the descriptor calls above.
  EXPECT_EQ(SysCall::closedir(nullptr, &ms_), -1);
  EXPECT_EQ(reported(),
            "fatal: SysCall::open(): " + missing + ": No such file or directory\n"
            "fatal: SysCall::stat(): " + missing + ": No such file or directory\n"
            "fatal: SysCall::chdir(): " + missing + ": No such file or directory\n"
            "fatal: SysCall::opendir(): " + missing + ": No such file or directory\n"
            "fatal: SysCall::close(): -1: Bad file descriptor\n"
            "fatal: SysCall::fstat(): -1: Bad file descriptor\n"
            "fatal: SysCall::read(): -1: Bad file descriptor\n"
            "fatal: SysCall::closedir(): -1: Bad file descriptor\n");
  EXPECT_EQ(ms_.worst(), Severity::fatal);
  EXPECT_EQ(ms_.severity(), Severity::none);  // each report is ended
}

// A null stream means silence, not the console: the capture would catch a report that went to
// standard error by default.
TEST_F(SysCallTest, WithoutAStreamNothingIsReported) {
  ConsoleCapture capture;
  std::string missing = dir_.path("missing").Text();
  struct stat st;
  EXPECT_EQ(SysCall::open(missing.c_str(), O_RDONLY), -1);
  EXPECT_EQ(SysCall::stat(missing.c_str(), &st), -1);
  EXPECT_EQ(SysCall::opendir(missing.c_str()), nullptr);
  EXPECT_EQ(SysCall::close(-1), -1);
  EXPECT_STREQ(capture.out().Text(), "");
  EXPECT_STREQ(capture.err().Text(), "");
}

TEST_F(SysCallTest, OpenReadFstatCloseABackslashedPath) {
  ASSERT_TRUE(makeFolder(dir_.path("sub").Text()));
  ASSERT_TRUE(writeWholeFile(dir_.path("sub/f.h").Text(), "hello", 5));
  // Only the last two separators are backslashes. To a POSIX system a backslash is an ordinary
  // character in a name, so the open succeeds only if the wrapper converts them.
  String backslashed = dir_.root();
  backslashed += "\\sub\\f.h";
  int fd = SysCall::open(backslashed.Text(), O_RDONLY, 0, &ms_);
  ASSERT_GE(fd, 0);
  struct stat st;
  EXPECT_EQ(SysCall::fstat(fd, &st, &ms_), 0);
  EXPECT_EQ(st.st_size, 5);
  // Eight zeroed bytes for five characters: the read asks for more than the file holds and gets 5,
  // and the untouched zeros end the string for the comparison.
  char text[8] = {};
  EXPECT_EQ(SysCall::read(fd, text, sizeof text, &ms_), 5);
  EXPECT_STREQ(text, "hello");
  // At the end of the file the result is 0, which is not a failure and must not be reported.
  EXPECT_EQ(SysCall::read(fd, text, sizeof text, &ms_), 0);
  EXPECT_EQ(SysCall::close(fd, &ms_), 0);
  EXPECT_EQ(SysCall::stat(backslashed.Text(), &st, &ms_), 0);
  EXPECT_EQ(reported(), "");
}

// The working folder belongs to the whole process, so the old one is restored before the result is
// compared; a mismatch then can't leave later tests in a temporary folder. getcwd() returns a path
// without symbolic links, so the comparison also relies on root() being free of them.
TEST_F(SysCallTest, ChdirAndGetcwd) {
  String previous = SysCall::getcwd(&ms_);
  ASSERT_FALSE(previous.IsEmpty());
  ASSERT_EQ(SysCall::chdir(dir_.root().Text(), &ms_), 0);
  String here = SysCall::getcwd(&ms_);
  ASSERT_EQ(SysCall::chdir(previous.Text(), &ms_), 0);
  EXPECT_STREQ(here.Text(), dir_.root().Text());
  EXPECT_EQ(reported(), "");
}

TEST_F(SysCallTest, ListingYieldsEveryNameOnce) {
  ASSERT_TRUE(writeWholeFile(dir_.path("only").Text(), "", 0));
  DIR* dir = SysCall::opendir(dir_.root().Text(), &ms_);
  ASSERT_NE(dir, nullptr);
  // Holds std::string copies, since each returned name is good only until the next readdir().
  std::vector<std::string> names;
  while (const char* name = SysCall::readdir(dir, &ms_)) names.push_back(name);
  // Asking again after the end must give null again, without a report.
  EXPECT_EQ(SysCall::readdir(dir, &ms_), nullptr);
  EXPECT_EQ(SysCall::closedir(dir, &ms_), 0);
  // A single entry shows both that the first name is not lost and that "." and ".." are left out.
  EXPECT_EQ(names, std::vector<std::string>{"only"});

  ASSERT_TRUE(makeFolder(dir_.path("sub").Text()));
  dir = SysCall::opendir(dir_.root().Text(), &ms_);
  ASSERT_NE(dir, nullptr);
  names.clear();
  while (const char* name = SysCall::readdir(dir, &ms_)) names.push_back(name);
  SysCall::closedir(dir, &ms_);
  // The system returns entries in no fixed order, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"only", "sub"}));
  EXPECT_EQ(SysCall::readdir(nullptr, &ms_), nullptr);
  EXPECT_EQ(reported(), "");
}

// The link's target does not exist, so a status call that followed it would fail with ENOENT.
// Success together with S_ISLNK shows that the link itself was examined.
TEST_F(SysCallTest, StatLooksAtAShortcutItself) {
  ASSERT_EQ(symlink("nowhere", dir_.path("gone.lnk").Text()), 0);
  struct stat st;
  EXPECT_EQ(SysCall::stat(dir_.path("gone.lnk").Text(), &st, &ms_), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(reported(), "");
}

}  // namespace
}  // namespace vexa
