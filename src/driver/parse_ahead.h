// ParseAhead: the files of the modules a run is about to parse, scanned
// and parsed on the thread pool before the run takes the classes one by
// one. Each module is parsed whole on one thread, with a front end
// (message stream, scanner, parser) of that thread's own, and keeps what
// its parse printed; when the run then parses the module in its order, it
// gets the result and prints what was kept at that place (see
// ModuleSources::parseAhead). So the run prints, writes and counts exactly
// what it does on one thread; only the work is done earlier.
#pragma once

#include "core/array.h"
#include "core/str_hash_table.h"

namespace vexa {

class ModuleSources;
class ThreadPool;
struct ComposedClass;
struct FrontEnd;

// The modules of `classes` that are not parsed yet, parsed ahead module by
// module in a parallel loop of the caller's, which may do other work
// beside it: made on the thread that starts the loop, with front ends made
// like `main` for each of the pool's threads (its parser must be able to
// make others, SourceParser::another); no modules to parse when `main`
// has no scanner or parser that can be copied, or for a few modules.
// run(i, thread) parses the i-th module on pool thread `thread`.
class ParseAheadWork {
public:
  ParseAheadWork(const FrontEnd& main, const Array<ComposedClass*>& classes, const ThreadPool& pool);
  int32_t count() const { return work_.Count(); }
  void run(int32_t i, int32_t thread);

private:
  Array<ModuleSources*> work_;
  Array<DString> knownNames_;
};

}  // namespace vexa
