// Tests of console recording: what a thread prints while it records comes
// out, on replay, on the replaying thread's channels in the order printed,
// and nothing of it is printed before.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <thread>

namespace vexa {
namespace {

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

// Standard output reaches a shared file where it was flushed, standard
// error where it was printed: as the prints themselves would have mixed.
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
  // One file, one buffer: the kept pieces in the order they were kept
  // (output at its flush, error at once, the unflushed rest last).
  EXPECT_EQ(std::string(text, n), "E1aE2b");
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
