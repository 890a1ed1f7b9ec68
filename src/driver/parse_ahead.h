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

namespace vexa {

struct ComposedClass;
struct FrontEnd;

// Parses ahead the modules of `classes` that are not parsed yet, with
// front ends made like `main` (its parser must be able to make others,
// SourceParser::another); does nothing on a pool of one thread or when
// `main` has no scanner or parser that can be copied.
void parseAhead(const FrontEnd& main, const Array<ComposedClass*>& classes);

}  // namespace vexa
