// A feature's or binding unit's name made fit for a C++ name.
#include "project/sanitized_name.h"

namespace vexa {

String sanitizedName(const String& name) {
  String s(name);
  s.ReplaceChar('/', '_');
  s.ReplaceChar('.', '_');
  return s;
}

}  // namespace vexa
