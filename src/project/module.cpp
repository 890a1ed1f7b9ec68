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

Module* Module::find(const ModuleSources* sources) {
  Module** slot = moduleMap().Find(sources);
  return slot ? *slot : nullptr;
}

Module* Module::obtain(ModuleSources* sources, Feature* feature) {
  Module*& slot = moduleMap().Slot(sources);
  if (!slot) slot = new Module(sources, feature);
  return slot;
}

void Module::release(Module* module) {
  if (!module) return;
  Module** slot = moduleMap().Find(module->sources);
  if (slot && *slot == module) moduleMap().Remove(module->sources);
  delete module;
}

}  // namespace vexa
