// Include filter for the include sets of a class file.
#include "codegen/include_filter.h"

namespace vexa {

// Settles which name to use first and looks that up once more for its extension, so a known name
// skips the dropping but still gets its class's header extension, while a name without a class
// comes back unchanged.
String includeName(const IncludeNames& names, const String& name) {
  bool written = false;
  String extension;
  String used = name;
  if (!names.isKnownName(name)) {
    if (names.findClass(name, written, extension)) {
      if (!written) return String();
    } else if (name.StartsWith("C") && name.Length() > 1) {
      String rest = name.Mid(1);
      if (names.findClass(rest, written, extension)) used = rest;
    }
  }
  if (names.findClass(used, written, extension)) {
    String printed = used;
    printed += ".";
    printed += extension;
    return printed;
  }
  return used;
}

}  // namespace vexa
