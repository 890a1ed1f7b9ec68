// ReportTally: a chain of tallies per thread.
#include "diagnostics/report_tally.h"

namespace vexa {

namespace {

thread_local ReportTally* innermost = nullptr;

}  // namespace

ReportTally::ReportTally() : outer_(innermost) { innermost = this; }

ReportTally::~ReportTally() { innermost = outer_; }

void ReportTally::noteError() {
  for (ReportTally* t = innermost; t; t = t->outer_) ++t->errors_;
}

}  // namespace vexa
