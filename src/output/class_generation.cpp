// headersChanged over a class's class files and its interface.
#include "output/class_generation.h"

namespace vexa {

bool headersChanged(ClassGeneration& generation, ComposedClass& composedClass) {
  // A split class is included through its interface.
  GeneratedOutput* interface = generation.interfaceFile(composedClass);
  if (interface && interface->changed()) return true;
  int32_t count = generation.classFileCount(composedClass);
  for (int32_t i = 0; i < count; ++i) {
    GeneratedOutput* file = generation.headerFile(composedClass, i);
    if (file && file->changed()) return true;
  }
  return false;
}

}  // namespace vexa
