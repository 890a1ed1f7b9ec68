// The ".dep" file of a composed class, "<basePath>.dep": which other
// composed classes its headers ("decl:" lines) and its sources ("impl:"
// lines) include, one per line, each ended by a line feed. The next run
// reads it back to know which classes depend on a changed header. A last
// line "sources:<seconds>.<nanoseconds>", which older runs wrote for a
// class whose output kept an older time than its module files, is read and
// kept (DependencyRecord::sourcesTime) but decides nothing: what the
// outputs were made from is recorded in ".vexa.sources" (source_records.h).
#pragma once

#include "core/string.h"

namespace vexa {

struct ComposedClass;

// Adds the names of a ".dep" text: "impl:" lines to implNames, "decl:"
// lines to declNames, a "sources:" line to sourcesTime (ignored when it
// holds no time), and any other non-empty line whole to declNames.
// Carriage returns at the end of a line are dropped.
void addDependencies(ComposedClass& composedClass, const String& text);
// Reads "<basePath>.dep" when it exists (a missing or unreadable file adds
// nothing).
void readDependencies(ComposedClass& composedClass);

// "decl:" lines for declNames, then "impl:" lines for implNames, each in
// the set's order, leaving out the class's own name; then the "sources:"
// line when a time is recorded.
String dependencyText(const ComposedClass& composedClass);
// Writes the text to "<basePath>.dep" through a temporary file that is
// renamed over it, so that an interrupted run never leaves a cut record.
// An empty text removes the file of an earlier run instead: its names are
// gone. A failure is reported as an error with the system's reason; false
// then.
bool writeDependencies(const ComposedClass& composedClass);

}  // namespace vexa
