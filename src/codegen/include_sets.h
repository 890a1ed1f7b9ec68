// Include sets: which other classes of the product a class file names, and
// how. A class named in the class declaration and held by value needs its
// header included in the generated header; one named only through a
// pointer or reference (or at the end of a declaration) gets a forward
// declaration there and an include in the generated source; one named only
// in the code after the class is included in the source.
#pragma once

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

struct ComposedClass;

// The names a class file's modules use, sorted by how they are used. Text
// sets; their iteration order is the order in which names are handed on.
struct NameUses {
  HashMap<bool> value;
  HashMap<bool> reference;
  HashMap<bool> implementation;
  // The class declaration holds code: braces within the class body
  // (inline method bodies). That code may use any class it names, even
  // through a member pointer, so it needs their classes complete.
  bool inlineCode = false;
};

// Walks a module's tokens from `first` to the end of its list and adds
// every identifier that names a class of `classes` other than `ownClass`,
// either as it is or as "C" followed by the class's name.
// Up to and including `classLast` (the last token of the module's class
// declaration) a name is a reference when the next token that is not
// whitespace is "&", "*" or ";" (or there is none) and a value otherwise;
// after it, an implementation use. Without a class declaration (a null
// `classLast`) the whole text counts as declaration text, since it is
// printed into the header. Preprocessor lines are passed over.
// With `bodyOpen` (the "{" of the module's class body), braces within the
// body set inlineCode.
void collectNameUses(const Token* first, const Token* classLast, const String& ownClass,
                     const HashMap<ComposedClass*>& classes, NameUses& uses,
                     const Token* bodyOpen = nullptr);

// Hands the uses on: value names to the header includes; reference names
// that are no value to the forward declarations and the source includes;
// implementation names that are neither to the source includes. Each name
// is added once.
// With inlineCode, the forward-declared names go to bodyUses as well.
void addNameUses(const NameUses& uses, Array<String>& headerIncludes,
                 Array<String>& forwardDeclarations, Array<String>& sourceIncludes,
                 Array<String>* bodyUses = nullptr);

}  // namespace vexa
