// Statistics: the size report that ends the transform step. One line of
// code count per feature, the total, and counts of the methods the
// composition handled, the refinements among them (extensions) and how
// many of each ended up inline.
#pragma once

#include <cstdint>

#include "core/array.h"

namespace vexa {

class FunctionDeclaration;
class Project;
struct Module;

struct MethodCounts {
  int32_t methods = 0;
  int32_t methodsInlined = 0;
  int32_t extensions = 0;
  int32_t extensionsInlined = 0;
};

// Where the declarations come from that the composition of this run
// entered in a module's signature tables (one per definition it handled).
class EnteredDeclarations {
public:
  virtual ~EnteredDeclarations() = default;
  // The module's entered declarations in the order entered; null or empty
  // when there are none.
  virtual const Array<FunctionDeclaration*>* of(const Module& module) const = 0;
};

// Adds the counts of the module's entered declarations: every one is a
// method; a refinement is an extension, inlined when it and the definition
// it refines lie in one binding unit; any other method is inlined when it
// is defined inside its class body and is neither virtual nor a
// constructor.
void countMethods(const Module& module, const EnteredDeclarations& entered, MethodCounts& counts);

// Prints "layer %s: %d LoC" for every feature in project order, then
// "*** total: %d LoC" and "*** %d methods (%d inlined), %d extensions
// (%d inlined)". Without entered declarations (nothing was composed) the
// method counts are zero.
void printStatistics(const Project& project, const EnteredDeclarations* entered);

}  // namespace vexa
