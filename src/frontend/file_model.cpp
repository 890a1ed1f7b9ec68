// FileModel: ownership of the nodes and records of one parsed file.
#include "frontend/file_model.h"

#include <cstring>

namespace vexa {

FileModel::~FileModel() {
  for (SyntaxNode* n : nodes_) delete n;
  for (FunctionRecord* r : records_) delete r;
}

ClassNode* FileModel::findClass(const char* name) const {
  if (classMapped_) {
    ClassNode* const* c = classMap_.Find(name);
    return c ? *c : nullptr;
  }
  for (ClassNode* c : classList_)
    if (strcmp(c->nameText(), name) == 0) return c;
  return nullptr;
}

void FileModel::addClass(ClassNode* c) {
  if (findClass(c->nameText())) return;
  classList_.Append(c);
  if (classMapped_) {
    classMap_.Slot(c->nameText()) = c;
  } else if (classList_.Count() >= kClassMapFrom) {
    for (ClassNode* each : classList_) classMap_.Slot(each->nameText()) = each;
    classMapped_ = true;
  }
}

void FileModel::removeClass(ClassNode* c) {
  int32_t at = classList_.IndexOf(c);
  if (at < 0) return;
  classList_.Remove(at, 1);
  if (classMapped_) classMap_.Remove(c->nameText());
}

Array<ClassNode*> FileModel::classesInMapOrder() const {
  if (classList_.Count() < 2) return classList_;
  // A map filled again in the order of entry lists its entries as the
  // map filled (and emptied) along the way did.
  HashMap<ClassNode*> map;
  for (ClassNode* c : classList_) map.Slot(c->nameText()) = c;
  Array<ClassNode*> ordered;
  for (const auto& entry : map) ordered.Append(entry.value);
  return ordered;
}

}  // namespace vexa
