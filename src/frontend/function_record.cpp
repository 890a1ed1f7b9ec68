// FunctionRecord: matching declarations and definitions to records.
#include "frontend/function_record.h"

namespace vexa {

bool Signature::operator==(const Signature& o) const {
  if (!sameQualifiers(o) || parameters.Count() != o.parameters.Count()) return false;
  for (int32_t i = 0; i < parameters.Count(); ++i)
    if (!(parameters[i] == o.parameters[i])) return false;
  return true;
}

const char* Signature::qualifierText() const {
  static const char* const kTexts[2][2][3] = {
      {{"", " &", " &&"}, {" volatile", " volatile &", " volatile &&"}},
      {{" const", " const &", " const &&"}, {" const volatile", " const volatile &", " const volatile &&"}},
  };
  return kTexts[constMember ? 1 : 0][volatileMember ? 1 : 0][refQualifier <= kRefRvalue ? refQualifier : 0];
}

bool FunctionRecord::matches(const NameRecord* n, int32_t k, bool forDefinition,
                             const Signature* s) const {
  if (n != name || k != kind) return false;
  if (forDefinition && definition) return false;
  return !s || *s == signature;
}

FunctionRecord* FunctionTable::find(const NameRecord* name, int32_t kind, bool forDefinition,
                                    const Signature* signature) const {
  if (!indexed_) {
    // Without a rename the records of one name are in declaration order.
    for (FunctionRecord* r : records_)
      if (r->matches(name, kind, forDefinition, signature)) return r;
    return nullptr;
  }
  const Array<FunctionRecord*>* sameName = byName_.Find(name);
  if (!sameName) return nullptr;
  for (FunctionRecord* r : *sameName)
    if (r->matches(name, kind, forDefinition, signature)) return r;
  return nullptr;
}

void FunctionTable::makeIndex() {
  for (FunctionRecord* r : records_) byName_.Slot(r->name).Append(r);
  indexed_ = true;
}

void FunctionTable::add(FunctionRecord* record) {
  records_.Append(record);
  if (indexed_)
    byName_.Slot(record->name).Append(record);
  else if (records_.Count() >= kIndexFrom)
    makeIndex();
}

void FunctionTable::rename(FunctionRecord* record, NameRecord* name) {
  // A renamed record goes last among those of its new name, wherever it
  // stands in declaration order. Going through the records in order finds
  // the same while no later record has that name (renaming a class's
  // functions one by one is like that); otherwise the index keeps the
  // order from here on.
  if (!indexed_) {
    int32_t at = records_.IndexOf(record);
    bool inOrder = at >= 0;
    for (int32_t i = at + 1; inOrder && i < records_.Count(); ++i)
      if (records_[i]->name == name) inOrder = false;
    if (inOrder) {
      record->name = name;
      return;
    }
    makeIndex();
  }
  if (Array<FunctionRecord*>* old = byName_.Find(record->name)) {
    int32_t at = old->IndexOf(record);
    if (at >= 0) old->Remove(at, 1);
  }
  record->name = name;
  byName_.Slot(name).Append(record);
}

}  // namespace vexa
