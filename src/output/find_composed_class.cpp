// findComposedClass: look-up with the leading-C rule.
#include "output/find_composed_class.h"

#include "project/project.h"

namespace vexa {

// Looks a name up exactly before dropping a leading C, so a class CShape wins over Shape; a lone C
// is not shortened.
ComposedClass* findComposedClass(const Project& project, const String& name) {
  if (ComposedClass* const* found = project.classes.Find(name)) return *found;
  if (name.Length() > 1 && name[0] == 'C')
    if (ComposedClass* const* found = project.classes.Find(name.Text() + 1, name.Length() - 1)) return *found;
  return nullptr;
}

}  // namespace vexa
