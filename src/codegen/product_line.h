// The product-line object: which composed classes reach it, and the member
// declarations that let them. A class takes part when it has a dynamic
// part or uses, directly or along a chain of uses, a class that has one;
// uses are members held by value and the constructions, `new`s and static
// calls that generation edits.
#pragma once

#include <cstdint>

#include "core/array.h"

namespace vexa {

class Compositions;
class Project;
struct ClassComposition;

// Enters the uses that the class's members held by value make.
void addMemberUses(ClassComposition& composition, Compositions& compositions, const Project& project);
// The classes those uses are of, in the order addMemberUses enters them
// (a class may come more than once). Reads only the class's own modules
// and the table of compositions, so classes can be looked at on several
// threads at once.
void findMemberUses(ClassComposition& composition, Compositions& compositions, const Project& project,
                    Array<ClassComposition*>& used);

// The decision with its cache; inherited is 1 when a used class takes part.
int32_t decideProductLine(ClassComposition& composition, int32_t inherited);

// Sets usesProductLine and, for a class with one class file that takes
// part, the members pointing at the product-line object (P is the
// product-line type name) with P's header included.
void buildProductLineMembers(ClassComposition& composition, const char* productLineType);

}  // namespace vexa
