// computeClosure and dependenciesChanged.
#include "output/dependency_closure.h"

#include "diagnostics/log_writer.h"
#include "frontend/module_sources.h"
#include "output/class_generation.h"
#include "output/find_composed_class.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

void addAll(AddressMap<bool>& to, const AddressMap<bool>& from) {
  for (const auto& entry : from) to.Slot(entry.key) = true;
}

ComposedClass* classOf(const void* key) { return const_cast<ComposedClass*>(static_cast<const ComposedClass*>(key)); }

}  // namespace

void computeClosure(const Project& project, ComposedClass& composedClass) {
  if (composedClass.record.closureBusy) {
    LogWriter::reportError("there is a recursive dependency", composedClass.name.Text());
    return;
  }
  composedClass.record.closureBusy = true;
  for (const auto& entry : composedClass.record.declNames) {
    ComposedClass* named = findComposedClass(project, entry.key);
    // A class naming itself adds nothing; its record never holds its own name.
    if (!named || named == &composedClass) continue;
    composedClass.record.closure.Slot(named) = true;
    if (!named->record.closureDone) computeClosure(project, *named);
    addAll(composedClass.record.closure, named->record.closure);
  }
  composedClass.record.closureDone = true;
  composedClass.record.closureBusy = false;
}

bool dependenciesChanged(const Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (!composedClass.modules.IsEmpty()) {
    const Module* first = composedClass.modules[0];
    if (first->sources && first->sources->languageKind() == kLanguageJak) return false;
  }
  AddressMap<bool> reached;
  for (const auto& entry : composedClass.record.implNames) {
    ComposedClass* named = findComposedClass(project, entry.key);
    if (!named || named == &composedClass) continue;
    if (headersChanged(generation, *named)) return true;
    if (!named->record.closureDone) computeClosure(project, *named);
    addAll(reached, named->record.closure);
  }
  if (!composedClass.record.closureDone) computeClosure(project, composedClass);
  addAll(reached, composedClass.record.closure);
  for (const auto& entry : reached)
    if (headersChanged(generation, *classOf(entry.key))) return true;
  return false;
}

}  // namespace vexa
