// ClassFile membership and its name sets.
#include "codegen/class_file.h"

namespace vexa {

bool ClassFile::holds(const Module* module) const {
  for (const Module* m : modules)
    if (m == module) return true;
  return false;
}

void addOnce(Array<String>& set, const String& name) {
  for (const String& s : set)
    if (s == name) return;
  set.Append(name);
}

}  // namespace vexa
