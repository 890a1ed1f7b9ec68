// Tests of Console: what waits in the output channel's buffer goes out
// before anything is written to the error channel, so that the two keep
// their order where they meet.
#include "platform/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace vexa
