// Refinement chains across the modules of one composed class.
#include "codegen/function_matching.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "frontend/class_node.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

// Two records match when they have the same name, kind, qualifiers of
// the object (cv and ref) and parameter types. The name and parameter
// type records are pooled, so their addresses stand for them: a record is hashed and compared by
// those addresses, with nothing formatted or allocated per function.
struct MatchHash {
  size_t operator()(const FunctionRecord* r) const {
    auto mix = [](size_t h, size_t v) { return (h ^ v) * 0x100000001b3ull; };
    size_t h = 0xcbf29ce484222325ull;
    h = mix(h, std::hash<const void*>()(r->name));
    h = mix(h, static_cast<size_t>(static_cast<uint32_t>(r->kind)));
    h = mix(h, (r->signature.constMember ? 1u : 0u) | (r->signature.volatileMember ? 2u : 0u) |
                   (static_cast<uint32_t>(r->signature.refQualifier) << 2));
    for (const ParameterType& p : r->signature.parameters) {
      h = mix(h, std::hash<const void*>()(p.type));
      h = mix(h, p.modifiers);
    }
    return h;
  }
};

struct MatchEqual {
  bool operator()(const FunctionRecord* a, const FunctionRecord* b) const {
    if (a->name != b->name || a->kind != b->kind || !a->signature.sameQualifiers(b->signature)) return false;
    const Array<ParameterType>& pa = a->signature.parameters;
    const Array<ParameterType>& pb = b->signature.parameters;
    if (pa.Count() != pb.Count()) return false;
    for (int32_t i = 0; i < pa.Count(); ++i)
      if (!(pa[i] == pb[i])) return false;
    return true;
  }
};

}  // namespace

void linkFunctions(ComposedClass& composedClass) {
  size_t functions = 0;
  for (Module* module : composedClass.modules) {
    if (!module->mainClass) continue;
    for (FunctionRecord* r : module->mainClass->functions) {
      r->module = module;
      r->previous = nullptr;
      r->next = nullptr;
      r->alternative = nullptr;
      ++functions;
    }
  }
  // A matching record -> the record of the latest module that has one.
  std::unordered_map<const FunctionRecord*, FunctionRecord*, MatchHash, MatchEqual> latest;
  latest.reserve(functions);
  for (Module* module : composedClass.modules) {
    if (!module->mainClass) continue;
    for (FunctionRecord* r : module->mainClass->functions) {
      FunctionRecord*& last = latest.try_emplace(r, nullptr).first->second;
      if (last && last->module == module) {
        // One module defines the function twice: in the branches of a
        // conditional, of which one is compiled. They are one definition
        // for refinement, linked alike.
        r->alternative = last;
        r->previous = last->previous;
      } else if (last) {
        r->previous = last;
        for (FunctionRecord* a = last; a; a = a->alternative) a->next = r;
      }
      last = r;
    }
  }
}

}  // namespace vexa
