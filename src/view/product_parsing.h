// Product parsing: the modules of a loaded product parsed as a compiler run
// parses them before it composes, and the functions of each class linked
// to the same functions of its earlier modules; nothing is composed.
#pragma once

namespace vexa {

class Project;

// Parses the modules class by class in the order of the project's class
// map, each class's modules in turn (a mixin application joins them while
// they are parsed), printing what parsing prints; stops at the first
// module that fails to parse and answers false. Then links every class's
// functions (codegen/function_matching.h).
bool parseProductModules(Project& project);

}  // namespace vexa
