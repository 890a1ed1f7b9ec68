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

FunctionRecord* FunctionTable::find(const NameRecord* name, int32_t kind, bool forDefinition,
                                    const Signature* signature) const {
  const Array<FunctionRecord*>* sameName = byName_.Find(name);
  if (!sameName) return nullptr;
  for (FunctionRecord* r : *sameName)
    if (r->matches(name, kind, forDefinition, signature)) return r;
  return nullptr;
}

void FunctionTable::add(FunctionRecord* record) {
  records_.Append(record);
  byName_.Slot(record->name).Append(record);
}

void FunctionTable::rename(FunctionRecord* record, NameRecord* name) {
  if (Array<FunctionRecord*>* old = byName_.Find(record->name)) {
    int32_t at = old->IndexOf(record);
    if (at >= 0) old->Remove(at, 1);
  }
  record->name = name;
  byName_.Slot(name).Append(record);
}

}  // namespace vexa
