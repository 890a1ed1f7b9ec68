// RunSteps: the run's steps handed to the build output.
#include "driver/run_steps.h"

#include "output/non_source_files.h"

namespace vexa {

void RunSteps::copyAndAppendFiles(Project& project, Feature& feature) { vexa::copyAndAppendFiles(project, feature); }

void RunSteps::appendFile(Project& project, Feature& feature, const String& path) {
  vexa::appendFile(project, feature, path);
}

}  // namespace vexa
