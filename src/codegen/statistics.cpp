// Statistics: lines of code per feature and the method counts of a run.
#include "codegen/statistics.h"

#include <cstdio>
#include <vector>

#include "core/hash_map.h"
#include "core/thread_pool.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "platform/console.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/module_lines.h"
#include "project/project.h"

namespace vexa {

namespace {

bool sameBindingUnit(const Module* a, const Module* b) {
  if (!a || !b || !a->feature || !b->feature) return false;
  return a->feature->bindingUnitName() == b->feature->bindingUnitName();
}

// The declarations written inside the body of each class met so far, so
// that asking costs one look-up however large the class.
class ClassBodies {
public:
  bool holds(const FunctionDeclaration* decl) {
    ClassNode* owner = decl->owner;
    if (!owner) return false;
    bool& filled = filled_.Slot(owner);
    if (!filled) {
      for (const FunctionDeclaration* d : owner->declarations) inBody_.Slot(d) = true;
      filled = true;
    }
    return inBody_.Contains(decl);
  }

private:
  AddressMap<bool> filled_;
  AddressMap<bool> inBody_;
};

// The function's first declaration is the declarator of its definition
// and stands inside the class body.
bool definedInClassBody(const FunctionRecord& f, ClassBodies& bodies) {
  const FunctionDeclaration* decl = f.declaration;
  return decl && decl->definition && bodies.holds(decl);
}

}  // namespace

void countMethods(const Module& module, const EnteredDeclarations& entered, MethodCounts& counts) {
  const Array<FunctionDeclaration*>* declarations = entered.of(module);
  if (!declarations) return;
  ClassBodies bodies;
  for (const FunctionDeclaration* d : *declarations) {
    const FunctionRecord* f = d ? d->record : nullptr;
    if (!f) continue;
    counts.methods += 1;
    if (f->previous) {
      counts.extensions += 1;
      if (sameBindingUnit(f->module, f->previous->module)) {
        counts.extensionsInlined += 1;
        counts.methodsInlined += 1;
      }
    } else if (definedInClassBody(*f, bodies) && !f->isVirtual() && !f->isConstructor) {
      counts.methodsInlined += 1;
    }
  }
}

void printStatistics(const Project& project, const EnteredDeclarations* entered) {
  FILE* out = Console::out();
  int32_t total = 0;
  MethodCounts counts;
  // Counting a module only reads its model: the modules are counted on
  // the thread pool, and the sums do not depend on the order.
  // Only modules composed in this run have declarations to count.
  Array<const Module*> modules;
  if (entered)
    for (const Feature* feature : project)
      for (const Module* module : feature->modules)
        if (entered->of(*module)) modules.Append(module);
  std::vector<MethodCounts> perModule(static_cast<size_t>(modules.Count()));
  ThreadPool::shared().parallelFor(modules.Count(), 64, [&](int32_t i, int32_t) {
    countMethods(*modules[i], *entered, perModule[static_cast<size_t>(i)]);
  });
  for (const MethodCounts& c : perModule) {
    counts.methods += c.methods;
    counts.methodsInlined += c.methodsInlined;
    counts.extensions += c.extensions;
    counts.extensionsInlined += c.extensionsInlined;
  }
  for (const Feature* feature : project) {
    int32_t lines = featureLines(*feature);
    fprintf(out, "layer %s: %d LoC\n", feature->name.Text(), lines);
    total += lines;
  }
  fprintf(out, "*** total: %d LoC\n", total);
  fprintf(out, "*** %d methods (%d inlined), %d extensions (%d inlined)\n", counts.methods,
          counts.methodsInlined, counts.extensions, counts.extensionsInlined);
  fflush(out);
}

}  // namespace vexa
