// PooledLocation: the Location the scanner makes for each line. A large
// file has millions of lines, so these come from a pool instead of one heap
// call each: released storage waits on a free list for the next line, and
// the pool takes more from the heap in large blocks, which it keeps for the
// whole run. To everyone else it is a plain Location.
#pragma once

#include <cstddef>

#include "diagnostics/location.h"

namespace vexa {

class PooledLocation final : public Location {
public:
  PooledLocation(DString file, int32_t line) : Location(file, line) {}

  static void* operator new(size_t size);
  // Reached through Location's virtual destructor when the last handle lets
  // go.
  static void operator delete(void* p, size_t size);
};

}  // namespace vexa
