// FactoryConstructor: the parameters a split class's factory methods take.
// The product line creates every layer of the class at once: for each
// distinct parameter list of the explicit constructors of its layers it
// has one factory method, which declares the list and hands its arguments
// to each layer that takes them; a layer without a constructor of its own
// is given one that accepts every list.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

struct ClassComposition;
class ParameterNode;

struct FactoryConstructor {
  String declaration;     // "int r, const char* name": defaults dropped
  String declarationWithDefaults;  // "int r, const char* name = \"x\""
  String arguments;       // "r, name"
  String unusedDeclaration;  // the same parameters for a layer that ignores them
  bool matched = true;    // false: reported, the class is not to be written
  // Every distinct parameter list (the first is the one above), each
  // with its texts: one factory method each.
  Array<String> declarations;
  Array<String> declarationsWithDefaults;
  Array<String> argumentLists;
};

// The parameters of the class's explicit constructors (every module of
// every class file); empty texts when there are none or none take
// parameters. Unnamed parameters are named in the texts ("_arg" and the
// position from 1).
FactoryConstructor factoryConstructor(const ClassComposition& composition);

// The default argument of a parameter as written, blanks made one: from
// the token after "=" to the "," or ")" that ends the parameter; empty
// without one.
String defaultArgumentText(const ParameterNode& p);

}  // namespace vexa
