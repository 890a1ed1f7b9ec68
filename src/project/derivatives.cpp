// Derivatives and binding units of a project: the equation entry and the
// feature made for a combination of features (placed after its last
// parent), and the binding-unit record of each feature.
#include "diagnostics/log_writer.h"
#include "project/binding_unit.h"
#include "project/project.h"

namespace vexa {

// Tries linkName as written, then with the import prefix of the feature's entry, and does nothing
// when neither names a feature.
void Project::composeDerivative(Feature* feature, const String& targetFolder, const String& linkName) {
  Feature* other = findFeature(linkName.Text());
  if (!other) other = findFeature(joined(feature->entry->importPrefix, "", linkName).Text());
  if (!other) return;

  // A copy, so the feature's own parents stay untouched. It is keyed by name, so a feature already
  // among them is not added twice.
  FeatureSet parents;
  for (const auto& parent : feature->parents) parents.Slot(parent.key) = parent.value;
  parents.Slot(other->name) = other;
  EquationEntry* entry = derivedEntry(parents);
  // Null means that no parent is in the equation or that the combination already exists.
  if (!entry) return;
  auto* derivative = new Feature(this, targetFolder, entry, &parents);
  derivative->foundIn = feature->name;
  addFeature(derivative);
}

// Walks the equation rather than the set, so the joined name does not depend on who asked: parents
// B and A in an equation listing A, B give "A/B". The check for an existing feature relies on
// this.
EquationEntry* Project::derivedEntry(const FeatureSet& parents) {
  bool isStatic = false;
  bool dynamicLink = false;
  bool dynamicLoad = false;
  String unitPath;
  String plainNames;
  String names;
  EquationEntry* last = nullptr;

  for (EquationEntry* e : equation.entries) {
    if (!parents.Contains(e->name)) continue;
    if (isStatic && !e->composeStatic && !e->name.StartsWith("Meta")) {
      String text;
      text.Format("cannot compose derivatives of static and non-static modules: %s", e->name.Text());
      LogWriter::reportError(text.Text());
    }
    if (e->composeStatic || e->isMeta())
      isStatic = true;
    else if (e->dynamicLink)
      dynamicLink = true;
    else if (e->dynamic)
      dynamicLoad = true;

    // The flags stay set, so once a dynamic parent is met, later parents contribute their units
    // too.
    if (dynamicLink || dynamicLoad) {
      String unit = e->bindingUnitName();
      // Parents in "u1" and "u1" keep "u1"; "u1" and "u2" give "u1.u2" with a warning.
      if (unit != unitPath) {
        if (unitPath.IsEmpty()) {
          unitPath = unit;
        } else {
          unitPath += ".";
          String text;
          text.Format("creating new binding unit: %s%s", unitPath.Text(), unit.Text());
          LogWriter::reportWarning(text.Text());
          unitPath += unit;
        }
      }
    }
    if (last) {
      plainNames += "/";
      names += "/";
    }
    plainNames += e->plainName;
    names += e->name;
    last = e;
  }
  if (!last || findFeature(names.Text())) return nullptr;

  EquationEntry* entry = new EquationEntry();
  entry->name = names;
  entry->plainName = plainNames;
  entry->derived = true;
  entry->composeStatic = isStatic;
  // Dynamic link wins over dynamic load, and either one clears the static mark that another parent
  // may have set.
  if (dynamicLink) {
    entry->dynamic = entry->dynamicLink = true;
    entry->composeStatic = false;
  } else if (dynamicLoad) {
    entry->dynamic = true;
    entry->composeStatic = false;
  }
  if (!unitPath.IsEmpty()) entry->bindingUnit = unitPath;
  equation.insertAfter(entry, last);
  return entry;
}

// With fewer than two parents the feature goes to the end. Otherwise it follows its last parent or
// the last derivative built only from its parents: in A, B, A/B, C, B/C, D, a new A/B/C lands
// after B/C and before D.
void Project::addFeature(Feature* feature) {
  int32_t at = Count();
  if (feature->parents.Count() >= 2 && Count() > 0) {
    int32_t last = -1;
    for (int32_t i = 0; i < Count(); ++i) {
      Feature* f = (*this)[i];
      Feature** asParent = feature->parents.Find(f->name);
      // A matching name is not enough; it must be the very same feature object.
      bool isParent = asParent && *asParent == f;
      bool isPartial = f->derivative;
      if (isPartial)
        for (const auto& p : f->parents)
          if (!feature->parents.Contains(p.key)) {
            isPartial = false;
            break;
          }
      if (isParent || isPartial) last = i;
    }
    if (last >= 0) at = last + 1;
  }
  Insert(at, feature);
  // The links are taken from the array after the insertion, so the neighbour at + 1 is the feature
  // that stood at this place before.
  feature->previous = at > 0 ? (*this)[at - 1] : nullptr;
  if (feature->previous) feature->previous->next = feature;
  feature->next = at + 1 < Count() ? (*this)[at + 1] : nullptr;
  if (feature->next) feature->next->previous = feature;
}

// A unit is made on the first request for its name, and that asking feature alone decides
// dynamicLink. firstFeature is looked up then too, and stays null if no feature added so far has
// this unit name.
BindingUnit* Project::bindingUnitOf(const Feature* feature) {
  String name = feature->bindingUnitName();
  for (BindingUnit* unit : bindingUnits)
    if (unit->name == name) return unit;
  BindingUnit* unit = new BindingUnit(this, name);
  unit->dynamicLink = feature->entry->dynamicLink;
  unit->firstFeature = firstFeatureOf(unit);
  bindingUnits.Append(unit);
  return unit;
}

Feature* Project::firstFeatureOf(const BindingUnit* unit) const {
  for (Feature* feature : *this)
    if (feature->bindingUnitName() == unit->name) return feature;
  return nullptr;
}

}  // namespace vexa
