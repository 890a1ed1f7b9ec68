// ParseAhead: one front end per pool thread, and the parallel loop over
// the modules to parse.
#include "driver/parse_ahead.h"

#include <vector>

#include "core/thread_pool.h"
#include "diagnostics/message_stream.h"
#include "frontend/module_sources.h"
#include "frontend/scanner.h"
#include "frontend/source_file_record.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

// The front end of one pool thread. A file's model points back at the
// parser that made it, and the models live as long as the run's modules:
// these live for the process.
struct ThreadFrontEnd {
  MessageStream messages;
  Scanner scanner{&messages};
  SourceParser* parser;
  FrontEnd frontEnd;
  explicit ThreadFrontEnd(SourceParser* p) : parser(p) {
    frontEnd.messages = &messages;
    frontEnd.scanner = &scanner;
    frontEnd.parser = parser;
  }
};

// Index: the pool thread. Made on the calling thread before a loop.
std::vector<ThreadFrontEnd*>& threadFrontEnds() {
  static auto* frontEnds = new std::vector<ThreadFrontEnd*>();
  return *frontEnds;
}

}  // namespace

void parseAhead(const FrontEnd& main, const Array<ComposedClass*>& classes) {
  ThreadPool& pool = ThreadPool::shared();
  if (pool.threadCount() < 2 || !main.scanner || !main.parser) return;
  Array<ModuleSources*> work;
  for (const ComposedClass* c : classes)
    for (const Module* m : c->modules)
      if (!m->parsed && m->sources && !m->sources->parsedAhead()) work.Append(m->sources);
  // A few modules are parsed in their turn: not worth waking threads.
  constexpr int32_t kFewModules = 16;
  if (work.Count() < kFewModules) return;
  std::vector<ThreadFrontEnd*>& frontEnds = threadFrontEnds();
  while (static_cast<int32_t>(frontEnds.size()) < pool.threadCount()) {
    SourceParser* parser = main.parser->another();
    if (!parser) return;
    frontEnds.push_back(new ThreadFrontEnd(parser));
  }
  // The run's folder cache is shared: each file's folder is resolved once
  // per run, not once per file on every thread.
  for (ThreadFrontEnd* frontEnd : frontEnds) frontEnd->frontEnd.folders = main.folders;
  // Modules differ in size; single modules keep the threads evenly busy.
  constexpr int32_t kChunk = 1;
  pool.parallelFor(work.Count(), kChunk, [&](int32_t i, int32_t thread) {
    work[i]->parseAhead(frontEnds[static_cast<size_t>(thread)]->frontEnd);
  });
}

}  // namespace vexa
