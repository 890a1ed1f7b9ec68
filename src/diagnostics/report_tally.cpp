// ReportTally: a chain of tallies per thread.
#include "diagnostics/report_tally.h"

namespace vexa {

namespace {

thread_local ReportTally* innermost = nullptr;

}  // namespace

ReportTally::ReportTally() : outer_(innermost) { innermost = this; }

ReportTally::~ReportTally() {
  // Usually the innermost; a tally that lives longer than one made after
  // it (a driver's, say) is taken out of the chain where it stands.
  ReportTally** link = &innermost;
  while (*link && *link != this) link = &(*link)->outer_;
  if (*link) *link = outer_;
}

void ReportTally::noteError() {
  for (ReportTally* t = innermost; t; t = t->outer_) ++t->errors_;
}

}  // namespace vexa
