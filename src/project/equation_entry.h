// EquationEntry: one feature line of an equation file (or a derived entry
// made for a derivative), with its names, modifiers and binding unit.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

struct EquationEntry {
  String name;           // look-up name; carries the import prefixes
  String plainName;      // as written in its own file ("/" read as "."), never prefixed
  String bindingUnit;    // from the modifier "bindingunit X"; empty when none
  String importPrefix;   // what the imports put in front of `name`
  String configName;     // first token that is neither the name nor a modifier
  bool composeStatic = false;  // in a "compose static" section and not dynamic
  bool dynamicLink = false;    // modifier dynamiclink
  bool dynamic = false;        // any of dynamiclink, dynamicload, bindingunit
  bool derived = false;        // made by the derivative composition, not read
  // Where the feature line is written: the equation file's absolute path
  // and its line (1-based; 0 when not read from a file). For an entry
  // taken over from an import, also the import statement of the loaded
  // equation that brought it in (the outermost one).
  // The words of the line that are neither the name nor a modifier, in
  // order (the first is configName); "bindingunit" as the last word is
  // among them.
  Array<String> otherWords;
  String file;
  int32_t line = 0;
  String importFile;
  int32_t importLine = 0;

  // The unit the feature is bound in: `bindingUnit`, else `plainName` for a
  // dynamic entry, else "base" (every static feature).
  String bindingUnitName() const;
  // The same text in place, for comparisons that need no copy.
  const char* bindingUnitText() const;

  // True when `name` has more than 3 characters and begins with "Meta".
  bool isMeta() const;

  // Reads one feature line (already trimmed, not a comment). Returns null
  // when the line holds no feature name.
  static EquationEntry* parse(const char* line, uint32_t length);
};

}  // namespace vexa
