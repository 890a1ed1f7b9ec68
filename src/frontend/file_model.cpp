// FileModel: ownership of the nodes and records of one parsed file.
#include "frontend/file_model.h"

namespace vexa {

FileModel::~FileModel() {
  for (SyntaxNode* n : nodes_) delete n;
  for (FunctionRecord* r : records_) delete r;
}

void FileModel::addClass(ClassNode* c) {
  bool created = false;
  auto* entry = classes.SlotEntry(TextKeyTraits::Make(c->nameText()), &created);
  if (created) entry->value = c;
}

}  // namespace vexa
