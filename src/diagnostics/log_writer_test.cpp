// Tests of LogWriter: console lines, log entries, opening and closing the
// XML log, and that the log stays readable XML.
#include "diagnostics/log_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.root().Text();
    logPath_ = dir_ + "/vexa.log.xml";
  }
  void TearDown() override { LogWriter::closeLog(); }
  TempFolder folder_{"vexa-log"};
  std::string dir_;
  std::string logPath_;
};

struct ReportCase {
  const char* kind;
  const char* text;
  const char* file;
  int32_t line;
  const char* console;  // empty: nothing on the console
  const char* entry;
};

TEST_F(LogWriterTest, ConsoleLineAndLogEntry) {
  const ReportCase cases[] = {
      {"warning", "careful", nullptr, 0, "vexa : warning: careful\n",
       "<MSG type=\"warning\" file=\"\" >careful</MSG>\n"},
      {"warning", "careful", "", 5, "vexa(5) : warning: careful\n",
       "<MSG type=\"warning\" file=\"\" >careful</MSG>\n"},
      {"error", "bad", "a/b.h", 12, "a\\b.h(12) : error: bad\n",
       "<MSG type=\"error\" file=\"a/b.h\" line=\"12\" >bad</MSG>\n"},
      {"info", "no changes found", "out/x.h", 0, "out\\x.h : info: no changes found\n",
       "<MSG type=\"info\" file=\"out/x.h\" line=\"0\" >no changes found</MSG>\n"},
      {"error", "before start", "f.cpp", -3, "f.cpp(-3) : error: before start\n",
       "<MSG type=\"error\" file=\"f.cpp\" line=\"-3\" >before start</MSG>\n"},
      {"info_ext", "detail", "f.h", 1, "", "<MSG type=\"info_ext\" file=\"f.h\" line=\"1\" >detail</MSG>\n"},
  };
  LogWriter::openLog(logPath_.c_str());
  std::string expectedConsole, expectedLog = "<log>\n";
  ConsoleCapture capture;
  for (const ReportCase& c : cases) {
    LogWriter::report(c.kind, c.text, c.file, c.line);
    expectedConsole += c.console;
    expectedLog += c.entry;
  }
  LogWriter::closeLog();
  expectedLog += "</log>\n";
  EXPECT_EQ(std::string(capture.out().Text()), expectedConsole);
  EXPECT_EQ(std::string(capture.err().Text()), "");
  EXPECT_EQ(readFile(logPath_), expectedLog);
}

TEST_F(LogWriterTest, NamedReportsUseTheirKinds) {
  ConsoleCapture capture;
  Location where(DString("src/m.cpp"), 4);
  LogWriter::reportError("e", "x.h", 1);
  LogWriter::reportWarning("w");
  LogWriter::reportInfo("i", "y/z.h");
  LogWriter::reportInfoExt("hidden");
  LogWriter::reportErrorAt("ea", &where);
  LogWriter::reportWarningAt("wa", &where);
  LogWriter::reportErrorAt("nowhere", nullptr);
  EXPECT_STREQ(capture.out().Text(),
               "x.h(1) : error: e\n"
               "vexa : warning: w\n"
               "y\\z.h : info: i\n"
               "src\\m.cpp(4) : error: ea\n"
               "src\\m.cpp(4) : warning: wa\n"
               "vexa : error: nowhere\n");
}

TEST_F(LogWriterTest, ReportsBeforeOpenReachOnlyTheConsole) {
  ConsoleCapture capture;
  LogWriter::reportError("early");
  LogWriter::openLog(logPath_.c_str());
  EXPECT_TRUE(LogWriter::isLogOpen());
  EXPECT_STREQ(LogWriter::logPath().Text(), logPath_.c_str());
  LogWriter::closeLog();
  EXPECT_FALSE(LogWriter::isLogOpen());
  EXPECT_EQ(readFile(logPath_), "<log>\n</log>\n");
  EXPECT_STREQ(capture.out().Text(), "vexa : error: early\n");
}

TEST_F(LogWriterTest, SecondOpenKeepsTheFirstLog) {
  std::string other = dir_ + "/other.xml";
  LogWriter::openLog(logPath_.c_str());
  LogWriter::openLog(other.c_str());
  EXPECT_STREQ(LogWriter::logPath().Text(), logPath_.c_str());
  EXPECT_NE(access(other.c_str(), F_OK), 0);
}

TEST_F(LogWriterTest, UncreatableLogIsSilentlyAbsent) {
  ConsoleCapture capture;
  std::string missing = dir_ + "/no/such/folder/vexa.log.xml";
  LogWriter::openLog(missing.c_str());
  EXPECT_FALSE(LogWriter::isLogOpen());
  LogWriter::reportWarning("still on the console");
  EXPECT_STREQ(capture.out().Text(), "vexa : warning: still on the console\n");
  EXPECT_STREQ(capture.err().Text(), "");
}

TEST_F(LogWriterTest, BackslashesInTheLogPathAreAccepted) {
  std::string withBackslash = dir_ + "\\vexa.log.xml";
  LogWriter::openLog(withBackslash.c_str());
  LogWriter::closeLog();
  EXPECT_EQ(readFile(logPath_), "<log>\n</log>\n");
}

TEST_F(LogWriterTest, LogIsClosedAtProcessExit) {
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ConsoleCapture quiet;
    LogWriter::openLog(logPath_.c_str());
    LogWriter::reportInfoExt("last words");
    exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(readFile(logPath_),
            "<log>\n<MSG type=\"info_ext\" file=\"\" >last words</MSG>\n</log>\n");
}

TEST_F(LogWriterTest, MarkupInTextAndFileIsEscaped) {
  ConsoleCapture capture;
  const char* text = "no match for operator< in Map<A, B&> \"x\" > y";
  const char* file = "f\"<&>.h";
  LogWriter::openLog(logPath_.c_str());
  LogWriter::reportError(text, file, 2);
  LogWriter::closeLog();
  // The console keeps the text as it is.
  EXPECT_EQ(std::string(capture.out().Text()), std::string("f\"<&>.h(2) : error: ") + text + "\n");
  EXPECT_EQ(readFile(logPath_),
            "<log>\n<MSG type=\"error\" file=\"f&quot;&lt;&amp;&gt;.h\" line=\"2\" >"
            "no match for operator&lt; in Map&lt;A, B&amp;&gt; \"x\" &gt; y</MSG>\n</log>\n");

  // A real XML reader opens the log and gives back the original texts.
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  std::string expectedPath = dir_ + "/expected.txt";
  std::ofstream(expectedPath, std::ios::binary) << text << "\n" << file;
  std::string check =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "m = E.parse(sys.argv[1]).getroot().find(\"MSG\")\n"
      "t, f = open(sys.argv[2]).read().split(\"\\n\")\n"
      "sys.exit(0 if (m.text, m.get(\"file\"), m.get(\"line\")) == (t, f, \"2\") else 1)' '" +
      logPath_ + "' '" + expectedPath + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}


// Messages carry what they were given: bytes of files in other encodings,
// control characters. The log stays well-formed XML whatever they are:
// valid UTF-8 passes as it is, a byte that is no part of valid UTF-8 or a
// character XML cannot hold is written as \xNN, "\r" (and in attributes
// tab and line feed) as character references, so that a reader gets them
// back.
TEST_F(LogWriterTest, AnyBytesInTextAndFileKeepTheLogWellFormed) {
  struct Case {
    const char* text;
    const char* entryText;  // as the log holds it
    const char* readBack;   // what an XML reader gives
  } const cases[] = {
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"bad \xE9 byte", "bad \\xE9 byte", "bad \\xE9 byte"},
      {"bell\x07 esc\x1B tab\t nl\n cr\r", "bell\\x07 esc\\x1B tab\t nl\n cr&#13;", "bell\\x07 esc\\x1B tab\t nl\n cr\r"},
      {"cut \xE2\x82", "cut \\xE2\\x82", "cut \\xE2\\x82"},
      {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80", "surrogate \\xED\\xA0\\x80"},
      {"nonchar \xEF\xBF\xBE \xEF\xBF\xBD", "nonchar \\xEF\\xBF\\xBE \xEF\xBF\xBD", "nonchar \\xEF\\xBF\\xBE \xEF\xBF\xBD"},
      {"beyond \xF4\x90\x80\x80 \xFF<", "beyond \\xF4\\x90\\x80\\x80 \\xFF&lt;", "beyond \\xF4\\x90\\x80\\x80 \\xFF<"},
  };
  const char* file = "a\tb\xFF\r\n\x01.h";
  ConsoleCapture capture;
  LogWriter::openLog(logPath_.c_str());
  std::string expected = "<log>\n";
  std::string readBack;
  for (const Case& c : cases) {
    LogWriter::reportWarning(c.text, file, 1);
    expected += std::string("<MSG type=\"warning\" file=\"a&#9;b\\xFF&#13;&#10;\\x01.h\" line=\"1\" >") + c.entryText +
                "</MSG>\n";
    readBack += c.readBack;
    readBack += '\0';
  }
  LogWriter::closeLog();
  expected += "</log>\n";
  EXPECT_EQ(readFile(logPath_), expected);

  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  std::string expectedPath = dir_ + "/expected.txt";
  std::ofstream(expectedPath, std::ios::binary) << readBack;
  std::string check =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "ms = E.parse(sys.argv[1]).getroot().findall(\"MSG\")\n"
      "want = open(sys.argv[2], \"rb\").read().decode(\"utf-8\").split(\"\\0\")[:-1]\n"
      "ok = [m.text for m in ms] == want and all(m.get(\"file\") == \"a\\tb\\\\xFF\\r\\n\\\\x01.h\" for m in ms)\n"
      "sys.exit(0 if ok else 1)' '" +
      logPath_ + "' '" + expectedPath + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
}  // namespace vexa
