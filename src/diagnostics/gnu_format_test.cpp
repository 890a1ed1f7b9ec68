// Tests of the GNU message form (VEXA_DIAGNOSTICS=gnu): the line itself,
// and the MessageStream and LogWriter lines with it switched on and off.
#include "diagnostics/gnu_format.h"

#include <gtest/gtest.h>

#include <string>

#include "diagnostics/log_writer.h"
#include "diagnostics/message_stream.h"
#include "platform/memory_file.h"

namespace vexa {
namespace {

// Switches the GNU form on for one test and off again after it.
class GnuFormat : public ::testing::Test {
protected:
  void SetUp() override { setGnuDiagnostics(true); }
  void TearDown() override { setGnuDiagnostics(false); }
};

TEST_F(GnuFormat, MessageLines) {
  struct Case {
    const char* file;
    int32_t line;
    const char* kind;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"a/b.h", 12, "error", "missing semicolon", "a/b.h:12: error: missing semicolon\n"},
      {"a\\b\\c.h", 3, "warning", "w", "a/b/c.h:3: warning: w\n"},  // "/" as the user's tools print paths
      {"a/b.h", 0, "info", "no changes found", "a/b.h: info: no changes found\n"},
      {nullptr, 0, "warning", "no file", "vexa: warning: no file\n"},
      {"", 7, "error", "empty file", "vexa: error: empty file\n"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(gnuMessageLine(c.file, c.line, c.kind, c.text).Text(), c.expected) << c.expected;
}

TEST_F(GnuFormat, MessageStreamLinesWithALocation) {
  MemoryFile memory;
  MessageStream ms(memory.file());
  Location where(DString("a\\b.h"), 12);
  ms << Severity::error << where << "Unknown token" << endm;
  ms << Severity::warning << where << "odd" << endm;
  ms << &where << "no severity" << endm;
  ms << Severity::fatal << where << "stop" << endm;
  ms << Severity::warning << "no location" << endm;  // unchanged: no location to give
  EXPECT_EQ(memory.text(),
            "a/b.h:12: error: Unknown token\n"
            "a/b.h:12: warning: odd\n"
            "a/b.h:12: note: no severity\n"
            "a/b.h:12: fatal error: stop\n"
            "warning: no location\n");
}

TEST_F(GnuFormat, LogWriterConsoleLines) {
  EXPECT_STREQ(LogWriter::consoleLine("error", "bad", "a/b.h", 12).Text(), "a/b.h:12: error: bad\n");
  EXPECT_STREQ(LogWriter::consoleLine("warning", "w", nullptr, 0).Text(), "vexa: warning: w\n");
  // The log keeps its form.
  String gnuEntry = LogWriter::logEntry("error", "bad", "a/b.h", 12);
  setGnuDiagnostics(false);
  EXPECT_STREQ(gnuEntry.Text(), LogWriter::logEntry("error", "bad", "a/b.h", 12).Text());
}

TEST(GnuFormatOff, LinesKeepTheirUsualForm) {
  setGnuDiagnostics(false);
  EXPECT_STREQ(LogWriter::consoleLine("error", "bad", "a/b.h", 12).Text(), "a/b.h(12) : error: bad\n");
  MemoryFile memory;
  MessageStream ms(memory.file());
  Location where(DString("a\\b.h"), 12);
  ms << Severity::error << where << "Unknown token" << endm;
  EXPECT_EQ(memory.text(), "a\\b.h:12: error: Unknown token\n");
}

}  // namespace
}  // namespace vexa
