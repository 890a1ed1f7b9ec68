// The declaration closure of a composed class (every class reachable
// through the names its headers include) and the test whether a class must
// be rebuilt because a header it depends on changed in this run.
#pragma once

namespace vexa {

class ClassGeneration;
class Project;
struct ComposedClass;

// Fills the class's closure from declNames, computing the closures of the
// classes it names first (each once per run). A cycle is reported once, as
// the error "there is a recursive dependency" at the class where it
// closes; the computation goes on and ends with every class done. The
// walk keeps its own stack, so a chain of any length is no deep recursion.
void computeClosure(const Project& project, ComposedClass& composedClass);

// A header that the class depends on changed in this run: the header of a
// class its sources include, or of a class in the closure of such a class
// or of this one. Never for a class whose first module is a "jak" module.
bool dependenciesChanged(const Project& project, ComposedClass& composedClass, ClassGeneration& generation);

}  // namespace vexa
