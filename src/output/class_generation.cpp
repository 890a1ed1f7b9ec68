// outputChanged, and headersChanged over a class's class files and its interface.
#include "output/class_generation.h"

#include "project/project.h"

namespace vexa {

bool outputChanged(const Project& project, GeneratedOutput& file) {
  if (file.changed()) return true;
  if (!project.recoveryRun) return false;
  FileTime before = file.previousTime();
  return project.unfinishedRunStart.isZero() || before.isZero() || before >= project.unfinishedRunStart;
}

bool headersChanged(const Project& project, ClassGeneration& generation, ComposedClass& composedClass) {
  // A split class is included through its interface.
  GeneratedOutput* interface = generation.interfaceFile(composedClass);
  if (interface && outputChanged(project, *interface)) return true;
  int32_t count = generation.classFileCount(composedClass);
  for (int32_t i = 0; i < count; ++i) {
    GeneratedOutput* file = generation.headerFile(composedClass, i);
    if (file && outputChanged(project, *file)) return true;
  }
  return false;
}

}  // namespace vexa
