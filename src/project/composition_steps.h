// CompositionSteps: the work of a compiler run that the project's parse and
// transform steps hand to the composition, the writer and the build output
// (forming class files, output times, parsing out-of-date classes,
// composing, the product line, statistics, writing, non-source files,
// change checks, dynamic composition). The project drives the order and
// prints the run's status lines; each step here does the work of one
// class or feature. The defaults do nothing: a class names no output file
// and counts as parsed, so a run composes nothing and writes nothing.
#pragma once

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class Feature;
class Project;
struct ComposedClass;

class CompositionSteps {
public:
  virtual ~CompositionSteps() = default;

  // Groups the class's modules into class files by binding unit.
  virtual void formClassFiles(Project&, ComposedClass&) {}
  // The time of the class's newest output: 1 when it names no output file,
  // zero when that file cannot be read.
  virtual FileTime outputTime(Project&, ComposedClass&) { return FileTime(1); }
  // Parses the class's modules when it is out of date or the run rebuilds
  // everything, and marks it for composition; false when a parse failed.
  virtual bool needsComposing(Project&, ComposedClass&) { return true; }
  // Composes a marked class (adding to the project's generatedCount).
  virtual void composeIfMarked(Project&, ComposedClass&) {}
  virtual void decideProductLine(Project&, ComposedClass&) {}
  // The size statistics of all features.
  virtual void printStatistics(Project&) {}
  virtual void buildProductLineMembers(Project&, ComposedClass&) {}
  // Writes the class files and the dependency record of a class composed
  // in this run.
  virtual void writeClass(Project&, ComposedClass&) {}
  // Copies the feature's files to be copied, then appends its files to be
  // appended.
  virtual void copyAndAppendFiles(Project&, Feature&) {}
  // Appends one file of the feature to the output file of its name (the
  // equation composition uses it for the features' equation files).
  virtual void appendFile(Project&, Feature&, const String& /*path*/) {}
  // "no changes found" and the dependants (adding to dependentCount).
  virtual void finishClass(Project&, ComposedClass&) {}
  // Closes and forgets the generated files still open.
  virtual void closeGeneratedFiles(Project&) {}
  // The run-time composition of a dynamic project.
  virtual void composeDynamic(Project&) {}
};

}  // namespace vexa
