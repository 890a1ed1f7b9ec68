// ComposedClass: registering modules in composition order.
#include "project/composed_class.h"

#include "project/module.h"

namespace vexa {

// The last module is read before the append, since afterwards it would be the new one; adding the
// same module twice running makes no self-link.
void addModule(ComposedClass* composedClass, Module* module) {
  Module* last = composedClass->modules.IsEmpty() ? nullptr : composedClass->modules.Last();
  composedClass->modules.Append(module);
  module->composedClass = composedClass;
  if (last && last != module) module->previous = last;
}

}  // namespace vexa
