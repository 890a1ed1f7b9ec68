// The name of the layer class of a class split over binding units, and the
// class read back from such a name.
#pragma once

#include "core/string.h"

namespace vexa {

// "<class>__<unit>", the unit's name with "/" and "." turned into "_":
// the class (and file) name of the class's layer in that binding unit.
String layerClassName(const String& className, const String& bindingUnitName);

// The class whose layer class a name may be: the text before its first
// "__"; empty when the name has no "__" or begins with it.
String classOfLayerClassName(const String& name);

}  // namespace vexa
