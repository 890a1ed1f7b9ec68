// RunSteps: the composition steps the compiler run performs. The features'
// non-source files are copied and appended here. The per-class steps of an
// incremental run (the parse decision, composing, writing with the
// dependency record, "no changes found" and touching dependants) run
// through the build output once a ClassGeneration is installed; without
// one they stay those of CompositionSteps, which compose and write nothing.
#pragma once

#include "project/composition_steps.h"

namespace vexa {

class ClassGeneration;

class RunSteps : public CompositionSteps {
public:
  // The composition and the writer of composed classes; not owned.
  ClassGeneration* generation = nullptr;

  void formClassFiles(Project& project, ComposedClass& composedClass) override;
  void decideProductLine(Project& project, ComposedClass& composedClass) override;
  void buildProductLineMembers(Project& project, ComposedClass& composedClass) override;
  void printStatistics(Project& project) override;
  void closeGeneratedFiles(Project& project) override;
  FileTime outputTime(Project& project, ComposedClass& composedClass) override;
  bool needsComposing(Project& project, ComposedClass& composedClass) override;
  void composeIfMarked(Project& project, ComposedClass& composedClass) override;
  void writeClass(Project& project, ComposedClass& composedClass) override;
  void copyAndAppendFiles(Project& project, Feature& feature) override;
  void appendFile(Project& project, Feature& feature, const String& path) override;
  void finishClass(Project& project, ComposedClass& composedClass) override;
};

}  // namespace vexa
