// Tests of Console: what waits in the output channel's buffer goes out
// before anything is written to the error channel, so that the two keep
// their order where they meet; and of console recording: what a thread
// prints while it records comes out, on replay, on the replaying thread's
// channels in the order printed, and nothing of it is printed before.
#include "platform/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

namespace vexa {
namespace {

off_t bytesOnDisk(FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? st.st_size : -1;
}

TEST(Console, ErrorChannelEmptiesTheOutputBufferFirst) {
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  ASSERT_TRUE(out && err);
  ASSERT_EQ(setvbuf(out, nullptr, _IOFBF, 1 << 16), 0);
  Console::redirect(out, err);
  fputs("parsing..\n", Console::out());
  fputs("F000/C000 (10 LOC)\n", Console::out());
  EXPECT_EQ(bytesOnDisk(out), 0);  // buffered: no write per line
  FILE* channel = Console::err();
  EXPECT_EQ(channel, err);
  EXPECT_EQ(bytesOnDisk(out), 29);  // both lines, before the error's text
  Console::redirect(nullptr, nullptr);
  fclose(out);
  fclose(err);
}

TEST(ConsoleRecord, KeepsWhatAThreadPrintsForALaterReplay) {
  ConsoleCapture capture;
  ConsoleRecord record;
  std::thread worker([&] {
    ConsoleRecorder recorder(record);
    fputs("one ", Console::out());
    fprintf(Console::err(), "problem %d\n", 1);
    fputs("two\n", Console::out());
    fflush(Console::out());
    fputs("three", Console::out());
  });
  worker.join();
  fputs("before\n", Console::out());
  EXPECT_STREQ(capture.out().Text(), "before\n");
  EXPECT_STREQ(capture.err().Text(), "");
  record.replay();
  EXPECT_STREQ(capture.out().Text(), "before\none two\nthree");
  EXPECT_STREQ(capture.err().Text(), "problem 1\n");
  // Once more: a record can be replayed as it stands.
  record.replay();
  EXPECT_STREQ(capture.out().Text(), "before\none two\nthreeone two\nthree");
}

// Standard output reaches a shared file before each piece of standard
// error, as the prints themselves mix when no thread records them.
TEST(ConsoleRecord, MixesTheChannelsAsThePrintsWould) {
  FILE* both = tmpfile();
  ASSERT_TRUE(both);
  setvbuf(both, nullptr, _IOFBF, 1 << 16);
  Console::redirect(both, both);
  ConsoleRecord record;
  {
    ConsoleRecorder recorder(record);
    fputs("a", Console::out());
    fputs("E1", Console::err());
    fflush(Console::out());
    fputs("b", Console::out());
    fputs("E2", Console::err());
  }
  record.replay();
  fflush(both);
  Console::redirect(nullptr, nullptr);
  rewind(both);
  char text[64] = {};
  size_t n = fread(text, 1, sizeof text - 1, both);
  fclose(both);
  // One file: what was printed before each error stands before it.
  EXPECT_EQ(std::string(text, n), "aE1bE2");
}

TEST(ConsoleRecord, ARecorderKeepsOnlyItsOwnThread) {
  ConsoleCapture capture;
  ConsoleRecord record;
  {
    ConsoleRecorder recorder(record);
    std::thread other([] { fputs("elsewhere\n", Console::out()); });
    other.join();
    fputs("kept\n", Console::out());
  }
  EXPECT_STREQ(capture.out().Text(), "elsewhere\n");
  record.replay();
  EXPECT_STREQ(capture.out().Text(), "elsewhere\nkept\n");
}

}  // namespace
}  // namespace vexa
