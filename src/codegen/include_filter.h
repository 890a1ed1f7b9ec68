// Include filter: the text an include line gets for a name of an include
// set. Names the front end knows are kept; a class of the product that is
// not written in this run is left out (its header would be missing); a
// name "C" + class is included as that class. A class of the product is
// included with the extension of its own header.
#pragma once

#include "core/string.h"

namespace vexa {

// What the filter asks of the product.
class IncludeNames {
public:
  virtual ~IncludeNames() = default;
  // The name is in the front end's set of known names.
  virtual bool isKnownName(const String& name) const = 0;
  // When name is a composed class: true, with whether it is written in
  // this run and the header extension of its first module.
  virtual bool findClass(const String& name, bool& written, String& headerExtension) const = 0;
};

// The name to hand to includeLine; empty when the include is dropped.
String includeName(const IncludeNames& names, const String& name);

}  // namespace vexa
