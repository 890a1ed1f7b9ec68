// RunSteps: the run's steps handed to the build output.
#include "driver/run_steps.h"

#include "output/change_detection.h"
#include "output/class_generation.h"
#include "output/non_source_files.h"

namespace vexa {

// Forwards the steps of a run to the build output through the generation pointer, which is tested
// on every call and so may be null. Without it, the void class steps return without effect, while
// outputTime and needsComposing, which must give an answer, ask CompositionSteps. Copying and
// appending a feature's files does not depend on it and runs either way.
void RunSteps::formClassFiles(Project&, ComposedClass& composedClass) {
  if (generation) generation->formClassFiles(composedClass);
}

void RunSteps::decideProductLine(Project&, ComposedClass& composedClass) {
  if (generation) generation->decideProductLine(composedClass);
}

void RunSteps::buildProductLineMembers(Project&, ComposedClass& composedClass) {
  if (generation) generation->buildProductLineMembers(composedClass);
}

void RunSteps::printStatistics(Project& project) {
  if (generation) generation->printStatistics(project);
}

void RunSteps::closeGeneratedFiles(Project&) {
  if (generation) generation->closeGeneratedFiles();
}

FileTime RunSteps::outputTime(Project& project, ComposedClass& composedClass) {
  if (!generation) return CompositionSteps::outputTime(project, composedClass);
  return classOutputTime(*generation, composedClass);
}

// The vexa:: prefix here and below is needed: inside the class the plain name finds the member
// first, which hides the free function of that name.
bool RunSteps::needsComposing(Project& project, ComposedClass& composedClass) {
  if (!generation) return CompositionSteps::needsComposing(project, composedClass);
  return vexa::needsComposing(project, composedClass, *generation);
}

void RunSteps::composeIfMarked(Project& project, ComposedClass& composedClass) {
  if (generation) vexa::composeIfMarked(project, composedClass, *generation);
}

void RunSteps::writeClass(Project& project, ComposedClass& composedClass) {
  if (generation) writeComposedClass(project, composedClass, *generation);
}

// Needs no generation. Without the prefix this would call itself without end, as the member takes
// the same arguments; the same holds for appendFile.
void RunSteps::copyAndAppendFiles(Project& project, Feature& feature) { vexa::copyAndAppendFiles(project, feature); }

void RunSteps::appendFile(Project& project, Feature& feature, const String& path) {
  vexa::appendFile(project, feature, path);
}

void RunSteps::finishClass(Project& project, ComposedClass& composedClass) {
  if (generation) vexa::finishClass(project, composedClass, *generation);
}

}  // namespace vexa
