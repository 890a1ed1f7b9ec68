// Function matching: pairs every function of a composed class's modules
// with the same function (same name, kind and signature) of the nearest
// earlier and later module that has one. These links are the refinement
// chains that method refinement turns into prefixed helpers and chained
// constructors and destructors.
#pragma once

namespace vexa {

struct ComposedClass;

// Sets module, previous and next on the function records of the class
// declared by each module, in one pass over the modules.
void linkFunctions(ComposedClass& composedClass);

}  // namespace vexa
