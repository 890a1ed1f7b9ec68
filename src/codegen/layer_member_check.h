// The data members a layer may use. A class split over binding units is
// composed into one layer class per unit, each holding only the data
// members its unit's modules declare; a method of one layer that names a
// data member that only another unit declares would not compile. Such a
// use is an error at the use, naming the member and the unit that
// declares it.
#pragma once

namespace vexa {

struct ClassComposition;

// Reports every data member that a method of one class file names but
// only another class file declares (once per member and module); true
// when there is one.
bool reportForeignMemberUses(const ClassComposition& composition);

}  // namespace vexa
