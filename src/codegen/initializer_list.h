// Initializer lists: the member initializers of a constructor definition,
// read from its tokens (the list is skipped by the parser and kept only as
// the range from its ":" to the body's "{"), and the edits that chaining
// constructors makes to them: removing the initializer "super" and moving
// a whole list into the constructor that refines this one.
#pragma once

#include "core/array.h"
#include "frontend/function_declaration.h"

namespace vexa {

struct Initializer {
  Token* first = nullptr;  // first token of the item
  Token* last = nullptr;   // its last token (the closing parenthesis or brace)
  Token* name = nullptr;   // the identifier (or `super`) right before its "(" or "{"
  Token* open = nullptr;   // that "(" or "{"
};

// The items of d's list in order; empty when d has none.
Array<Initializer> readInitializers(const FunctionDefinition& d);

// Removes the item at index with its separator; removing the only item
// removes the whole list with its ":".
void removeInitializer(FunctionDefinition& d, int32_t index);
// Removes the first initializer written as "super(...)" (a Java-like call
// of the base's constructor, which composition chains itself).
void removeSuperInitializer(FunctionDefinition& d);

// Moves d's items to the end of to's list (giving `to` a list when it has
// none); d is left without a list. Nothing happens when d has no items.
void moveInitializers(FunctionDefinition& d, FunctionDefinition& to);

// Puts d's items in the order C++ initialises them: bases (and any item
// whose name is no member in `members`) first, as written, then members
// in the order of `members` (their declaration order). Items of one name
// keep their order. Nothing changes when they stand in that order.
void orderInitializers(FunctionDefinition& d, const Array<String>& members);

}  // namespace vexa
