// Module: the process-wide map that keeps one Module per ModuleSources.
#include "project/module.h"

#include "core/hash_map.h"
#include "frontend/module_sources.h"

namespace vexa {

namespace {

AddressMap<Module*>& moduleMap() {
  static AddressMap<Module*>* map = new AddressMap<Module*>();  // lives for the process
  return *map;
}

}  // namespace

Module::Module(ModuleSources* s, Feature* f) : sources(s), feature(f) {
  if (sources) className = sources->name();
}

// The Module of a ModuleSources is kept with the sources themselves (their
// owner); only a Module of no sources is kept in the map.
Module* Module::find(const ModuleSources* sources) {
  if (sources) return static_cast<Module*>(sources->owner());
  Module** slot = moduleMap().Find(sources);
  return slot ? *slot : nullptr;
}

Module* Module::obtain(ModuleSources* sources, Feature* feature) {
  if (sources) {
    if (!sources->owner()) sources->setOwner(new Module(sources, feature));
    return static_cast<Module*>(sources->owner());
  }
  Module*& slot = moduleMap().Slot(sources);
  if (!slot) slot = new Module(sources, feature);
  return slot;
}

void Module::release(Module* module) {
  if (!module) return;
  if (module->sources) {
    if (module->sources->owner() == module) module->sources->setOwner(nullptr);
  } else {
    Module** slot = moduleMap().Find(nullptr);
    if (slot && *slot == module) moduleMap().Remove(nullptr);
  }
  delete module;
}

}  // namespace vexa
