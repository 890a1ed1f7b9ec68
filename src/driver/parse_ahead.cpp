// ParseAhead: one front end per pool thread, and the parallel loop over
// the modules to parse.
#include "driver/parse_ahead.h"

#include <vector>

#include "core/thread_pool.h"
#include "diagnostics/message_stream.h"
#include "frontend/code_line_counter.h"
#include "frontend/file_unit.h"
#include "frontend/module_sources.h"
#include "frontend/scanner.h"
#include "frontend/source_file_record.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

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

// Whether an identifier from first on spells one of the names.
bool usesName(const Token* first, const Array<DString>& names) {
  for (const Token* t = first; t; t = t->nextToken()) {
    if (t->kind != TokenKind::identifier) continue;
    for (const DString& name : names)
      if (t->text == name) return true;
  }
  return false;
}

}  // namespace

ParseAheadWork::ParseAheadWork(const FrontEnd& main, const Array<ComposedClass*>& classes, const ThreadPool& pool) {
  if (!main.scanner || !main.parser) return;
  Array<ModuleSources*> work;
  const Project* project = nullptr;
  for (const ComposedClass* c : classes)
    for (const Module* m : c->modules) {
      if (!m->parsed && m->sources && !m->sources->parsedAhead()) work.Append(m->sources);
      if (!project && m->feature) project = m->feature->project;
    }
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
  // The names the product knows (PlCreate): few, and equal texts are one
  // interned text, so tokens are compared with them by address.
  constexpr int32_t kFewNames = 8;
  if (project && project->knownNames.Count() <= kFewNames)
    for (const auto& entry : project->knownNames) knownNames_.Append(DString(entry.key.Text()));
  work_ = work;
}

void ParseAheadWork::run(int32_t i, int32_t thread) {
  ModuleSources& sources = *work_[i];
  sources.parseAhead(threadFrontEnds()[static_cast<size_t>(thread)]->frontEnd);
  // The module's lines of code, which the run counts when it takes the
  // result, are counted here while the tokens are fresh in this thread's
  // cache.
  SourceFileRecord* header = sources.header();
  if (header && header->unit() && header->model())
    header->unit()->tokens.setCountedLines(countCodeLines(header->unit()->tokens.first()));
  // Likewise whether its files use a name the product knows, which the
  // run notes for each module it parses.
  if (knownNames_.IsEmpty()) return;
  for (SourceFileRecord* file : {sources.header(), sources.source()})
    if (file && file->unit() && !usesName(file->unit()->tokens.first(), knownNames_))
      file->unit()->tokens.setWithoutKnownNames();
}

}  // namespace vexa
