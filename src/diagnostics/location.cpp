// Location: disposal once the last handle lets go.
#include "diagnostics/location.h"

#include "core/check.h"

namespace vexa {

void Location::destroy(Location* location) {
  VEXA_CHECK(giveBack);  // a shared location comes from the pool
  giveBack(location);
}

}  // namespace vexa
