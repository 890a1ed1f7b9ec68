// findComposedClass: the composed class a name stands for. Names recorded
// in dependency records and the base names of appended sources may carry a
// leading "C" in front of the class name (CShape for Shape).
#pragma once

#include "core/string.h"

namespace vexa {

class Project;
struct ComposedClass;

// The class of that name in the project's classes map; when there is none
// and the name starts with "C", the class named by the rest; else null.
ComposedClass* findComposedClass(const Project& project, const String& name);

}  // namespace vexa
