// Tests of the GNU message form (VEXA_DIAGNOSTICS=gnu): the line itself,
// and the MessageStream and LogWriter lines with it switched on and off.
#include "diagnostics/gnu_format.h"

#include <gtest/gtest.h>

#include <string>

#include "diagnostics/log_writer.h"
#include "diagnostics/message_stream.h"
#include "platform/console.h"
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
      {"a/b.h", 0, "info", "no changes found", "a/b.h:1: info: no changes found\n"},  // at the first line
      {"a/b.h", -1, "error", "before any token", "a/b.h:1: error: before any token\n"},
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

// Every kind of report, with and without a file and a line, in both forms:
// the exact line and the channel it goes to. In the GNU form errors and
// warnings go to standard error; in the usual form every report stays on
// standard output.
TEST(ReportForms, EveryKindInBothForms) {
  struct Case {
    const char* kind;
    const char* file;
    int32_t line;
    const char* usual;      // on standard output
    const char* gnu;        // the GNU form's line
    bool gnuOnError;        // which goes to standard error
  };
  const Case cases[] = {
      {"error", "a/b.h", 12, "a/b.h(12) : error: t\n", "a/b.h:12: error: t\n", true},
      {"error", "a\\b.h", 0, "a/b.h : error: t\n", "a/b.h:1: error: t\n", true},
      {"error", nullptr, 0, "vexa : error: t\n", "vexa: error: t\n", true},
      {"warning", "a/b.h", 3, "a/b.h(3) : warning: t\n", "a/b.h:3: warning: t\n", true},
      {"warning", "a/b.h", 0, "a/b.h : warning: t\n", "a/b.h:1: warning: t\n", true},
      {"warning", nullptr, 0, "vexa : warning: t\n", "vexa: warning: t\n", true},
      {"info", "/x/out/A.h", 7, "/x/out/A.h(7) : info: t\n", "/x/out/A.h:7: info: t\n", false},
      {"info", "/x/out/A.h", 0, "/x/out/A.h : info: t\n", "/x/out/A.h:1: info: t\n", false},
      {"info", nullptr, 0, "vexa : info: t\n", "vexa: info: t\n", false},
      {"info_ext", "a/b.h", 2, "", "", false},  // the log's only
      {"info_ext", nullptr, 0, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + (c.file ? c.file : "-") + ":" + std::to_string(c.line));
    {
      setGnuDiagnostics(false);
      ConsoleCapture capture;
      LogWriter::report(c.kind, "t", c.file, c.line);
      EXPECT_STREQ(capture.out().Text(), c.usual);
      EXPECT_STREQ(capture.err().Text(), "");
    }
    {
      setGnuDiagnostics(true);
      ConsoleCapture capture;
      LogWriter::report(c.kind, "t", c.file, c.line);
      setGnuDiagnostics(false);
      EXPECT_STREQ(capture.out().Text(), c.gnuOnError ? "" : c.gnu);
      EXPECT_STREQ(capture.err().Text(), c.gnuOnError ? c.gnu : "");
    }
  }
}

TEST(GnuFormatOff, LinesKeepTheirUsualForm) {
  setGnuDiagnostics(false);
  EXPECT_STREQ(LogWriter::consoleLine("error", "bad", "a/b.h", 12).Text(), "a/b.h(12) : error: bad\n");
  MemoryFile memory;
  MessageStream ms(memory.file());
  Location where(DString("a\\b.h"), 12);
  ms << Severity::error << where << "Unknown token" << endm;
  EXPECT_EQ(memory.text(), "a/b.h:12: error: Unknown token\n");  // the path as it opens here
}

}  // namespace
}  // namespace vexa
