// ComposedClass: registering modules in composition order.
#include "project/composed_class.h"

#include "project/module.h"

namespace vexa {

void addModule(ComposedClass* composedClass, Module* module) {
  composedClass->modules.Append(module);
  module->composedClass = composedClass;
  if (composedClass->modules.last && composedClass->modules.last != module)
    module->previous = composedClass->modules.last;
  composedClass->modules.last = module;
}

}  // namespace vexa
