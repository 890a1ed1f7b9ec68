// Tests of LogWriter: console lines, log entries, opening and closing the
// XML log, and that the log stays readable XML.
#include "diagnostics/log_writer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/report_tally.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in a folder that are vexa's temporaries.
std::vector<std::string> temporariesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (isTemporaryName(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

class LogWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.root().Text();
    logPath_ = dir_ + "/vexa.log.xml";
  }
  void TearDown() override { LogWriter::closeLog(); }

  static bool haveXmlReader() { return std::system("python3 -c 'pass' >/dev/null 2>&1") == 0; }
  // Runs a Python program with a real XML reader over the log, given the
  // log's path and a file holding `expected` as its two arguments; the
  // program's exit status (0: the reader got back what was expected).
  int runXmlReader(const char* program, const std::string& expected) {
    std::string expectedPath = dir_ + "/expected.txt";
    std::ofstream(expectedPath, std::ios::binary) << expected;
    std::string check = std::string("python3 -c 'import sys, xml.etree.ElementTree as E\n") + program + "' '" +
                        logPath_ + "' '" + expectedPath + "'";
    return std::system(check.c_str());
  }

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
      {"error", "bad", "a/b.h", 12, "a/b.h(12) : error: bad\n",
       "<MSG type=\"error\" file=\"a/b.h\" line=\"12\" >bad</MSG>\n"},
      {"info", "no changes found", "out/x.h", 0, "out/x.h : info: no changes found\n",
       "<MSG type=\"info\" file=\"out/x.h\" line=\"0\" >no changes found</MSG>\n"},
      // A path given with backslashes is shown with slashes, the separator here.
      {"warning", "mixed", "in\\sub/c.h", 2, "in/sub/c.h(2) : warning: mixed\n",
       "<MSG type=\"warning\" file=\"in\\sub/c.h\" line=\"2\" >mixed</MSG>\n"},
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
               "y/z.h : info: i\n"
               "src/m.cpp(4) : error: ea\n"
               "src/m.cpp(4) : warning: wa\n"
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

TEST_F(LogWriterTest, UncreatableLogIsAnErrorNamingIt) {
  ConsoleCapture capture;
  ReportTally tally;
  std::string missing = dir_ + "/no/such/folder/vexa.log.xml";
  EXPECT_FALSE(LogWriter::openLog(missing.c_str()));
  EXPECT_FALSE(LogWriter::isLogOpen());
  EXPECT_EQ(tally.errors(), 1);
  LogWriter::reportWarning("still on the console");
  EXPECT_EQ(std::string(capture.out().Text()),
            missing + " : error: could not write file: No such file or directory\n"
            "vexa : warning: still on the console\n");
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
  if (!haveXmlReader()) GTEST_SKIP() << "python3 not found";
  EXPECT_EQ(runXmlReader("m = E.parse(sys.argv[1]).getroot().find(\"MSG\")\n"
                         "t, f = open(sys.argv[2]).read().split(\"\\n\")\n"
                         "sys.exit(0 if (m.text, m.get(\"file\"), m.get(\"line\")) == (t, f, \"2\") else 1)",
                         std::string(text) + "\n" + file),
            0);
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

  if (!haveXmlReader()) GTEST_SKIP() << "python3 not found";
  EXPECT_EQ(runXmlReader("ms = E.parse(sys.argv[1]).getroot().findall(\"MSG\")\n"
                         "want = open(sys.argv[2], \"rb\").read().decode(\"utf-8\").split(\"\\0\")[:-1]\n"
                         "ok = [m.text for m in ms] == want and all(m.get(\"file\") == \"a\\tb\\\\xFF\\r\\n\\\\x01.h\" for m in ms)\n"
                         "sys.exit(0 if ok else 1)",
                         readBack),
            0);
}

// The log is replaced at once when it is closed: until then the last
// run's log stays whole, and what this run writes is in a temporary beside
// it that vexa's cleanups know by its name.
TEST_F(LogWriterTest, PreviousLogStaysWholeUntilTheNewOneIsClosed) {
  const std::string old = "<log>\n<MSG type=\"info\" file=\"\" >old</MSG>\n</log>\n";
  std::ofstream(logPath_, std::ios::binary) << old;
  ConsoleCapture capture;
  LogWriter::openLog(logPath_.c_str());
  LogWriter::reportWarning("new");
  EXPECT_EQ(readFile(logPath_), old);
  std::vector<std::string> temporaries = temporariesIn(dir_);
  ASSERT_EQ(temporaries.size(), 1u);
  EXPECT_EQ(temporaries[0].rfind(".vexa-held-", 0), 0u) << temporaries[0];
  EXPECT_EQ(temporaries[0].size(), 17u) << temporaries[0];
  EXPECT_TRUE(LogWriter::closeLog());
  EXPECT_EQ(readFile(logPath_), "<log>\n<MSG type=\"warning\" file=\"\" >new</MSG>\n</log>\n");
  EXPECT_TRUE(temporariesIn(dir_).empty());
  struct stat status;
  ASSERT_EQ(stat(logPath_.c_str(), &status), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask);  // as any new file
}

// A run killed with its log open leaves the last whole log and its
// temporary; the next run's log removes that temporary, but not the one
// of a run still writing.
TEST_F(LogWriterTest, KilledRunLeavesTheLastLogAndItsTemporaryIsRemovedLater) {
  const std::string old = "<log>\n</log>\n";
  std::ofstream(logPath_, std::ios::binary) << old;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // A run that writes its log until it is told to end (go), or that is
  // killed with its log open.
  auto child = [&](bool killed) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);  // so that it reads the end of the test too
      ConsoleCapture quiet;
      LogWriter::openLog(logPath_.c_str());
      LogWriter::reportWarning(killed ? "killed" : "live");
      if (killed) raise(SIGKILL);
      char byte;
      (void)!read(go[0], &byte, 1);
      LogWriter::closeLog();
      _exit(0);
    }
    return pid;
  };
  // The live run ends when this test does, whatever happens.
  struct Ending {
    int fd;
    pid_t pid = -1;
    ~Ending() {
      close(fd);
      if (pid > 0) waitpid(pid, nullptr, 0);
    }
  } live{go[1]};
  live.pid = child(false);
  close(go[0]);  // the live run keeps its own
  ASSERT_GT(live.pid, 0);
  for (int i = 0; i < 500 && temporariesIn(dir_).empty(); ++i) usleep(10000);
  ASSERT_EQ(temporariesIn(dir_).size(), 1u);
  pid_t killed = child(true);
  ASSERT_GT(killed, 0);
  int status = 0;
  waitpid(killed, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readFile(logPath_), old);
  ASSERT_EQ(temporariesIn(dir_).size(), 2u);

  ConsoleCapture capture;
  LogWriter::openLog(logPath_.c_str());
  // the dead run's temporary is gone; the live run's and this one's stay
  EXPECT_EQ(temporariesIn(dir_).size(), 2u);
  EXPECT_TRUE(LogWriter::closeLog());
  EXPECT_EQ(readFile(logPath_), "<log>\n</log>\n");
  EXPECT_EQ(temporariesIn(dir_).size(), 1u);
  ASSERT_EQ(write(live.fd, "x", 1), 1);
  waitpid(live.pid, &status, 0);
  live.pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(readFile(logPath_), "<log>\n<MSG type=\"warning\" file=\"\" >live</MSG>\n</log>\n");
  EXPECT_TRUE(temporariesIn(dir_).empty());
}

// A link in the log's place is replaced by the log; the file it points to
// is not written.
TEST_F(LogWriterTest, LinkInTheLogsPlaceIsReplacedNotFollowed) {
  std::string elsewhere = dir_ + "/elsewhere.txt";
  std::ofstream(elsewhere, std::ios::binary) << "mine";
  ASSERT_EQ(symlink(elsewhere.c_str(), logPath_.c_str()), 0);
  LogWriter::openLog(logPath_.c_str());
  EXPECT_TRUE(LogWriter::closeLog());
  EXPECT_EQ(readFile(elsewhere), "mine");
  struct stat status;
  ASSERT_EQ(lstat(logPath_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(readFile(logPath_), "<log>\n</log>\n");
}

// Many reports reach the file in large pieces, byte for byte as written.
TEST_F(LogWriterTest, ManyReportsAreWrittenWhole) {
  ConsoleCapture capture;
  LogWriter::openLog(logPath_.c_str());
  std::string expected = "<log>\n";
  for (int i = 0; i < 5000; ++i) {
    std::string text = "entry " + std::to_string(i);
    LogWriter::reportInfoExt(text.c_str(), "f.h", i);
    expected += "<MSG type=\"info_ext\" file=\"f.h\" line=\"" + std::to_string(i) + "\" >" + text + "</MSG>\n";
  }
  EXPECT_TRUE(LogWriter::closeLog());
  EXPECT_EQ(readFile(logPath_), expected + "</log>\n");
}

}  // namespace
}  // namespace vexa
