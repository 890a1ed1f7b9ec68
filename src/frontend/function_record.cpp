// FunctionRecord: matching declarations and definitions to records.
#include "frontend/function_record.h"

namespace vexa {

bool Signature::operator==(const Signature& o) const {
  if (constMember != o.constMember || parameters.Count() != o.parameters.Count()) return false;
  for (int32_t i = 0; i < parameters.Count(); ++i)
    if (!(parameters[i] == o.parameters[i])) return false;
  return true;
}

bool FunctionRecord::matches(const NameRecord* n, int32_t k, bool forDefinition,
                             const Signature* s) const {
  if (n != name || k != kind) return false;
  if (forDefinition && definition) return false;
  return !s || *s == signature;
}

FunctionRecord* findFunction(const Array<FunctionRecord*>& records, const NameRecord* name,
                             int32_t kind, bool forDefinition, const Signature* signature) {
  for (FunctionRecord* r : records)
    if (r->matches(name, kind, forDefinition, signature)) return r;
  return nullptr;
}

}  // namespace vexa
