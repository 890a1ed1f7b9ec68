// OutputClaims: which part of the product each generated file of a run is
// written for. Two producers asking for one path (a binding unit named
// like a class, say) would have one file silently overwrite the other;
// the second claim is refused with an error naming both, and its file is
// not written.
#pragma once

#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class OutputClaims {
public:
  // True when the path is free or was claimed by the same producer. Else
  // reports "generated file <path> would be written for <first> and for
  // <producer>" and answers false.
  bool claim(const String& path, const String& producer);
  void clear() { byPath_.Clear(); }

private:
  HashMap<String> byPath_;  // path -> producer
};

}  // namespace vexa
