// BindingUnit: the record of one binding unit (a set of features composed
// and bound together: "base" for the static ones, one per dynamic feature
// or per shared "bindingunit" name).
#pragma once

#include "core/string.h"

namespace vexa {

class Feature;
class Project;

struct BindingUnit {
  BindingUnit(Project* project, const String& name);

  Project* project;
  String name;
  String identifier;    // name with "." turned into "_"
  String equationName;  // the project's equation name
  bool dynamicLink = false;  // the creating feature's entry is a dynamic link
  bool mopInfo = false;      // copied from the equation
  bool runtimeAdapt = false;
  Feature* firstFeature = nullptr;  // first feature in project order of this unit

  // The unit of the nearest non-meta feature before firstFeature, or null.
  BindingUnit* precedingUnit() const;
};

}  // namespace vexa
