// Class files by binding unit, the use graph and the table of compositions.
#include "codegen/class_composition.h"

#include <cstring>

#include "codegen/delegation_interface_writer.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// A module without a feature, or whose feature has no equation entry, counts as part of the unit
// "base".
String bindingUnitOf(const Module* module) {
  if (!module->feature || !module->feature->entry) return String("base");
  return module->feature->bindingUnitName();
}

// Whether two modules lie in one binding unit, without copying the names:
// this runs for every module of every class on every run.
bool sameBindingUnit(const Module* a, const Module* b) {
  // The fallback must stay the same as in bindingUnitOf: formClassFiles decides here whether to
  // split, but groups by the names from there.
  auto text = [](const Module* m) {
    return !m->feature || !m->feature->entry ? "base" : m->feature->entry->bindingUnitText();
  };
  return strcmp(text(a), text(b)) == 0;
}

bool isDynamic(const Module* module) {
  return module->feature && module->feature->entry && module->feature->entry->dynamic;
}

}  // namespace

// The class files and the writer are owned; the composed class and the compositions in the use
// graph are not.
ClassComposition::~ClassComposition() {
  for (ClassFile* file : classFiles) delete file;
  delete delegationInterface_;
}

DelegationInterfaceWriter& ClassComposition::delegationInterface() {
  if (!delegationInterface_) delegationInterface_ = new DelegationInterfaceWriter(composedClass->name);
  return *delegationInterface_;
}

ClassFile* ClassComposition::classFileOf(const Module* module) const {
  for (ClassFile* file : classFiles)
    if (file->holds(module)) return file;
  return nullptr;
}

void formClassFiles(ClassComposition& composition) {
  // Forming again deletes the old files, so a ClassFile pointer taken before, for example from
  // classFileOf, dangles afterwards.
  for (ClassFile* file : composition.classFiles) delete file;
  composition.classFiles.Clear();
  composition.hasDynamicPart = false;
  const Array<Module*>& modules = composition.composedClass->modules;

  // Comparing neighbours is enough: if no neighbouring pair differs, all modules share one unit.
  // Zero or one module never counts as several.
  bool several = false;
  for (int32_t i = 1; i < modules.Count(); ++i)
    if (!sameBindingUnit(modules[i], modules[i - 1])) several = true;
  composition.singleBindingUnit = !several;

  // A class without modules still gets one file, with no unit name set. This path leaves
  // hasDynamicPart false even when the single unit is dynamic.
  if (!several) {
    auto* file = new ClassFile();
    if (!modules.IsEmpty()) file->bindingUnitName = bindingUnitOf(modules[0]);
    for (Module* m : modules) file->modules.Append(m);
    composition.classFiles.Append(file);
    return;
  }
  // Units that come back later join their first file: modules in base, net.remote, base give two
  // files, the first with modules 0 and 2, the second with module 1.
  for (Module* m : modules) {
    String unit = bindingUnitOf(m);
    ClassFile* file = nullptr;
    for (ClassFile* f : composition.classFiles)
      if (f->bindingUnitName == unit) file = f;
    if (!file) {
      file = new ClassFile();
      file->bindingUnitName = unit;
      composition.classFiles.Append(file);
    }
    file->modules.Append(m);
    if (isDynamic(m)) composition.hasDynamicPart = true;
  }
}

// Both maps are keyed by address, so entering the same use twice leaves one entry.
void addUse(ClassComposition& user, ClassComposition& used) {
  user.uses.Slot(&used) = &used;
  used.usedBy.Slot(&user) = &user;
}

Compositions::~Compositions() { clear(); }

ClassComposition& Compositions::of(ComposedClass& composedClass) {
  // This lookup runs outside the lock, so no other thread may be making a composition at the same
  // time.
  if (ClassComposition* const* found = byClass_.Find(&composedClass))
    if (*found) return **found;
  std::lock_guard<std::mutex> guard(lock_);
  // Looked up again under the lock, since another thread may have filled the slot after the first
  // lookup.
  ClassComposition*& slot = byClass_.Slot(&composedClass);
  if (!slot) {
    slot = new ClassComposition(&composedClass);
    formClassFiles(*slot);
  }
  return *slot;
}

ClassComposition* Compositions::named(const Project& project, const char* name) {
  ComposedClass* const* found = project.classes.Find(name);
  return found && *found ? &of(**found) : nullptr;
}

// Takes no lock, so no other thread may be using the table. References from of() and lists from
// entered() are invalid afterwards.
void Compositions::clear() {
  for (auto& entry : byClass_) delete entry.value;
  byClass_.Clear();
  for (auto& shard : entered_) {
    for (auto& entry : shard.map) delete entry.value;
    shard.map.Clear();
  }
  for (auto& shard : specifiers_) shard.map.Clear();
}

void Compositions::noteSpecifiers(const FunctionRecord* function, uint32_t written) {
  auto& shard = specifiers_[shardOf(function)];
  std::lock_guard<std::mutex> guard(shard.lock);
  // Notes add up: kWrittenVirtual (1) and later kWrittenOverride (2) give 3.
  shard.map.Slot(function) |= written;
}

uint32_t Compositions::specifiersOf(const FunctionRecord* function) const {
  auto& shard = specifiers_[shardOf(function)];
  std::lock_guard<std::mutex> guard(shard.lock);
  const uint32_t* found = shard.map.Find(function);
  return found ? *found : 0;
}

void Compositions::enter(const Module* module, FunctionDeclaration* declaration) {
  // The list's own pointer is copied out, not a reference to its slot, because other modules may
  // add to the shard's map once the lock is released.
  Array<FunctionDeclaration*>* list;
  {
    auto& shard = entered_[shardOf(module)];
    std::lock_guard<std::mutex> guard(shard.lock);
    Array<FunctionDeclaration*>*& slot = shard.map.Slot(module);
    if (!slot) slot = new Array<FunctionDeclaration*>();
    list = slot;
  }
  list->Append(declaration);  // only the module's own class enters here
}

// The lock covers only the lookup; the list itself must not be read while its class is still
// entering declarations.
const Array<FunctionDeclaration*>* Compositions::entered(const Module* module) const {
  auto& shard = entered_[shardOf(module)];
  std::lock_guard<std::mutex> guard(shard.lock);
  Array<FunctionDeclaration*>* const* list = shard.map.Find(module);
  return list ? *list : nullptr;
}

}  // namespace vexa
