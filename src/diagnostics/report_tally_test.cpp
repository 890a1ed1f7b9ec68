// Tests of ReportTally: errors count in every tally alive on the thread,
// warnings do not, a report kept in a console record counts where it is
// replayed, and a tally that outlives a later one leaves the chain whole.
#include "diagnostics/report_tally.h"

#include <gtest/gtest.h>

#include <thread>

#include "diagnostics/log_writer.h"
#include "platform/console.h"

namespace vexa {
namespace {

TEST(ReportTally, CountsTheErrorsReportedOnItsThreadWhileItLives) {
  ConsoleCapture capture;
  ReportTally outer;
  LogWriter::reportError("one");
  {
    ReportTally inner;
    LogWriter::reportWarning("not an error");
    LogWriter::reportError("two");
    EXPECT_EQ(1, inner.errors());
  }
  LogWriter::reportInfo("nor this");
  EXPECT_EQ(2, outer.errors());
  // Another thread's reports are its own.
  std::thread other([] { LogWriter::reportError("elsewhere"); });
  other.join();
  EXPECT_EQ(2, outer.errors());
}

TEST(ReportTally, AKeptReportCountsWhereItIsReplayed) {
  ConsoleCapture capture;
  ConsoleRecord record;
  ReportTally whileKept;
  {
    ConsoleRecorder recorder(record);
    LogWriter::reportError("kept");
  }
  EXPECT_EQ(0, whileKept.errors());
  ReportTally atReplay;
  record.replay();
  EXPECT_EQ(1, atReplay.errors());
  EXPECT_EQ(1, whileKept.errors());
  EXPECT_NE(std::string(capture.out().Text()).find("error: kept"), std::string::npos);
}

TEST(ReportTally, ATallyDroppedBeforeALaterOneLeavesTheChainWhole) {
  ConsoleCapture capture;
  ReportTally outer;
  auto* first = new ReportTally();
  auto* second = new ReportTally();
  delete first;  // not the innermost
  LogWriter::reportError("counted by second and outer");
  EXPECT_EQ(1, second->errors());
  delete second;
  LogWriter::reportError("counted by outer");
  EXPECT_EQ(2, outer.errors());
}

}  // namespace
}  // namespace vexa
