// FactoryConstructor: the parameters a split class's factory method takes.
// The product line creates every layer of the class at once, so the
// explicit constructors of all its layers must take one parameter list;
// the factory method declares it and hands its arguments to each layer,
// and a layer without a constructor of its own is given one that accepts
// them. Constructors whose parameters differ cannot all be served by one
// factory method: that is an error naming the class and the constructor.
#pragma once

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
