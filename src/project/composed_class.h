// ComposedClass: all modules of one class name, in composition (equation)
// order, as registered by the features. The composition reads them from
// the project's `modules` map.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

struct Module;

struct ComposedClass {
  explicit ComposedClass(const String& name) : name(name) {}

  String name;
  Array<Module*> modules;  // in the order added: the features' order
  Module* lastModule = nullptr;
};

// Appends module to composedClass, sets its composedClass and links it to
// the module added before it.
void addModule(ComposedClass* composedClass, Module* module);

}  // namespace vexa
