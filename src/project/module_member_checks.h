// Checks of what the modules of one class declare: a data member or a
// base class that a later module of the same binding unit declares again
// (the composed class would hold it twice), and a destructor with
// parameters. Each is an error at the later declaration, and the class is
// not written.
#pragma once

namespace vexa {

struct ComposedClass;
struct Module;

// Compares the modules of the class, each with the earlier ones of its
// binding unit. Run before any of them is composed. False when something
// was reported.
bool checkRepeatedMembers(ComposedClass& composedClass);

// A destructor of the module's class that takes parameters. False when
// one was reported.
bool checkDestructors(Module& module);

}  // namespace vexa
