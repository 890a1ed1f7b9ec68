// BindingUnit: identifier and the walk to the preceding unit.
#include "project/binding_unit.h"

#include "project/feature.h"
#include "project/project.h"

namespace vexa {

// Copies the project's settings once, at construction, so later changes there don't reach the
// unit. precedingUnit needs firstFeature, which is set afterwards, and may create the record it
// returns through bindingUnitOf.
BindingUnit::BindingUnit(Project* p, const String& n) : project(p), name(n), identifier(n) {
  identifier.ReplaceChar('.', '_');
  if (project) {
    equationName = project->equationName;
    mopInfo = project->equation.mopInfo;
    runtimeAdapt = project->equation.runtimeAdapt;
  }
}

BindingUnit* BindingUnit::precedingUnit() const {
  if (!firstFeature || !project) return nullptr;
  for (Feature* f = firstFeature->previous; f; f = f->previous)
    if (!f->meta) return project->bindingUnitOf(f);
  return nullptr;
}

}  // namespace vexa
