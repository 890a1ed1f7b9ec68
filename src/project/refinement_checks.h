// Refinement checks: what a refining method must keep of the method it
// refines, and the texts that name a method and its place in the messages
// about super calls that have nothing to call.
#pragma once

#include "core/string.h"

namespace vexa {

struct ComposedClass;
class FunctionRecord;
class FunctionDeclaration;
struct NameRecord;

// Reports, at the later definition, a refinement whose return type differs
// from the refined method's and a method that one module defines twice
// outside the alternative branches of a conditional. Either makes the
// class unwritable: it is marked not to be written. Answers whether all
// was right. Runs on the linked refinement chains (linkFunctions), before
// the class's first module is composed.
bool checkRefinements(ComposedClass& composedClass);

// "Shape::area(int k) const": the class, the name, the parameters as
// written and the qualifiers of the object; `name` stands for f's name
// when given.
String functionText(const char* className, const FunctionRecord& f, const NameRecord* name = nullptr);
// "file:line" of a declaration's name.
String declarationPlace(const FunctionDeclaration* d);
// Whether two definitions of one function in one file lie in alternative
// branches of one conditional ("#if" ... "#else"), of which one is
// compiled; `earlier` comes first in the file.
bool inAlternativeBranches(const FunctionDeclaration* earlier, const FunctionDeclaration* later);

}  // namespace vexa
