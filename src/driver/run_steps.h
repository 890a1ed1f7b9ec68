// RunSteps: the composition steps the compiler run performs. The features'
// non-source files are copied and appended here; the per-class steps
// (class files, parsing, composing, writing, change checks) stay those of
// CompositionSteps until the generator takes them over.
#pragma once

#include "project/composition_steps.h"

namespace vexa {

class RunSteps : public CompositionSteps {
public:
  void copyAndAppendFiles(Project& project, Feature& feature) override;
  void appendFile(Project& project, Feature& feature, const String& path) override;
};

}  // namespace vexa
