// ReportTally: how many errors were reported on one thread while it lived,
// so that a step of the run can hand back whether it failed as a value
// instead of the run comparing the process's error count before and after
// it. Tallies nest; a report counts in every tally alive on its thread.
// A report that is kept for later (a ConsoleRecord active, see
// LogWriter::report) counts where it is finally made: in the tallies alive
// when its record is replayed. A tally is made and dropped on one thread.
#pragma once

#include <cstdint>

namespace vexa {

class ReportTally {
public:
  ReportTally();
  ~ReportTally();
  ReportTally(const ReportTally&) = delete;
  ReportTally& operator=(const ReportTally&) = delete;

  int32_t errors() const { return errors_; }

  // Called by the log writer for every error it reports on this thread.
  static void noteError();

private:
  ReportTally* outer_;
  int32_t errors_ = 0;
};

}  // namespace vexa
