// Function declarations and definitions: the qualifier of a definition.
#include "frontend/function_declaration.h"

#include <cstring>

#include "frontend/class_node.h"

namespace vexa {

String FunctionDefinition::qualifier() const {
  // A definition written with a qualified name keeps it as written; one
  // inside its class body is qualified by the class.
  const char* written = declaration->nameText();
  const char* cut = nullptr;
  for (const char* p = strstr(written, "::"); p; p = strstr(p + 2, "::")) cut = p + 2;
  if (cut) return String(written, static_cast<uint32_t>(cut - written));
  if (owner) {
    String s(owner->nameText());
    s += "::";
    return s;
  }
  return String();
}

}  // namespace vexa
