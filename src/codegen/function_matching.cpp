// Refinement chains across the modules of one composed class.
#include "codegen/function_matching.h"

#include <cstdio>

#include "core/hash_map.h"
#include "core/string.h"
#include "frontend/class_node.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

// A text that is equal for two records exactly when they match: the name
// and parameter type records are pooled, so their addresses stand for them.
String matchKey(const FunctionRecord& r) {
  String key;
  char part[64];
  snprintf(part, sizeof part, "%p/%d/%d", static_cast<const void*>(r.name), r.kind,
           r.signature.constMember ? 1 : 0);
  key += part;
  for (const ParameterType& p : r.signature.parameters) {
    snprintf(part, sizeof part, "|%p:%u", static_cast<const void*>(p.type), p.modifiers);
    key += part;
  }
  return key;
}

}  // namespace

void linkFunctions(ComposedClass& composedClass) {
  HashMap<FunctionRecord*> latest;  // key -> the record of the latest module
  for (Module* module : composedClass.modules) {
    if (!module->mainClass) continue;
    for (FunctionRecord* r : module->mainClass->functions) {
      r->module = module;
      r->previous = nullptr;
      r->next = nullptr;
    }
  }
  for (Module* module : composedClass.modules) {
    if (!module->mainClass) continue;
    for (FunctionRecord* r : module->mainClass->functions) {
      FunctionRecord*& last = latest.Slot(matchKey(*r));
      if (last && last->module != module) {
        r->previous = last;
        last->next = r;
      }
      last = r;
    }
  }
}

}  // namespace vexa
