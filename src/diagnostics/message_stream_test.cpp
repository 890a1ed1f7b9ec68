// Tests of MessageStream: the printed line, severities, location and muting.
#include "diagnostics/message_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/memory_file.h"

namespace vexa {
namespace {

// A MessageStream writing into memory.
class MessageStreamTest : public ::testing::Test {
protected:
  // Without this call the null output given to ms_ would send the messages to the console's error
  // stream.
  void SetUp() override { ms_.setOutput(memory_.file()); }
  std::string printed() { return memory_.text(); }

  // Declared before ms_, so it is destroyed after the stream that holds its FILE pointer.
  MemoryFile memory_;
  MessageStream ms_{nullptr};
};

TEST_F(MessageStreamTest, NoneWithoutLocationPrintsOnlyTheText) {
  ms_ << "plain text" << endm;
  EXPECT_EQ(printed(), "plain text\n");
}

// The expected lines are in the plain form, which print() uses for located messages only while
// gnuDiagnostics() is off. The third message also shows that the warning set before it did not
// carry over.
TEST_F(MessageStreamTest, LocationAndSeverityPrefixTheText) {
  Location where(DString("a/b.h"), 12);
  ms_ << Severity::error << where << "Unknown token" << endm;
  ms_ << Severity::warning << "no location" << endm;
  ms_ << &where << "location, no severity" << endm;
  EXPECT_EQ(printed(),
            "a/b.h:12: error: Unknown token\n"
            "warning: no location\n"
            "a/b.h:12: location, no severity\n");
}

// The line number 7 must vanish together with the empty name, leaving the severity as the first
// prefix.
TEST_F(MessageStreamTest, EmptyFileNameIsNoLocation) {
  Location where(DString(""), 7);
  ms_ << where << Severity::fatal << "x" << endm;
  EXPECT_EQ(printed(), "fatal: x\n");
}

// The values are picked to expose a wrong overload: -9000000000 does not fit in 32 bits,
// 18446744073709551615 would print as -1 if passed on as signed, and 'x' would print as 120 if
// taken for an int.
TEST_F(MessageStreamTest, NumbersAndTextsAppend) {
  ms_ << "i=" << -5 << " u=" << 7u << " l=" << -9000000000L << " ul=" << 18446744073709551615UL
      << " ll=" << -3LL << " ull=" << 4ULL << " d=" << 2.5 << " c=" << 'x' << " s=" << String("str")
      << " ds=" << DString("interned") << endm;
  EXPECT_EQ(printed(),
            "i=-5 u=7 l=-9000000000 ul=18446744073709551615 ll=-3 ull=4 d=2.5 c=x s=str "
            "ds=interned\n");
}

TEST_F(MessageStreamTest, EndResetsSeverityLocationAndText) {
  ms_ << Severity::error << Location(DString("f.cpp"), 3) << "first" << endm;
  EXPECT_EQ(ms_.severity(), Severity::none);
  EXPECT_FALSE(ms_.hasLocation());
  EXPECT_TRUE(ms_.text().IsEmpty());
  ms_ << "second" << endm;
  EXPECT_EQ(printed(), "f.cpp:3: error: first\nsecond\n");
}

TEST_F(MessageStreamTest, WorstSeverityAccumulates) {
  EXPECT_EQ(ms_.worst(), Severity::none);
  ms_ << Severity::error << "e" << endm;
  ms_ << Severity::warning << "w" << endm;
  EXPECT_EQ(ms_.worst(), Severity::error);
  EXPECT_STREQ(ms_.worst().name, "error");
  // No text is appended here: setting the severity is enough to raise the worst one.
  ms_ << Severity::fatal << endm;
  EXPECT_EQ(ms_.worst(), Severity::fatal);
  ms_.reset();
  EXPECT_EQ(ms_.worst(), Severity::fatal);
  ms_.resetAll();
  EXPECT_EQ(ms_.worst(), Severity::none);
}

// Muting holds back the output only. The hidden error must neither appear in front of "shown" nor
// be missing from worst().
TEST_F(MessageStreamTest, MutedMessagesAreNotPrintedButCount) {
  ms_.setMuted(true);
  ms_ << Severity::error << "hidden" << endm;
  ms_.setMuted(false);
  ms_ << "shown" << endm;
  EXPECT_EQ(printed(), "shown\n");
  EXPECT_EQ(ms_.worst(), Severity::error);
}

// Has the signature MessageManipulator::apply expects. A count of zero or less appends nothing.
MessageStream& repeatStar(MessageStream& ms, int64_t n) {
  for (int64_t i = 0; i < n; ++i) ms << '*';
  return ms;
}

TEST_F(MessageStreamTest, ManipulatorWithArgument) {
  ms_ << "[" << MessageManipulator{repeatStar, 3} << "]" << endm;
  EXPECT_EQ(printed(), "[***]\n");
}

}  // namespace
}  // namespace vexa

namespace vexa {
namespace {

// The stream is built before the capture starts, so the test passes only if the output is looked
// up when printing and not stored in the constructor.
TEST(MessageStreamConsole, WithoutAnOutputFollowsTheConsole) {
  MessageStream ms;
  ConsoleCapture capture;
  ms << Severity::warning << "captured" << endm;
  EXPECT_STREQ(capture.err().Text(), "warning: captured\n");
  EXPECT_STREQ(capture.out().Text(), "");
}

}  // namespace
}  // namespace vexa
