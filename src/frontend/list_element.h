// ListElement: the links every element of a TokenList carries. An element
// knows the list it belongs to; it must leave that list (remove or clear)
// before it is destroyed.
//
// A plain struct of links without virtual functions: the list only ever
// holds tokens and destroys and duplicates its elements as tokens, so a
// table of virtual functions would only cost every token a word.
#pragma once

#include "core/check.h"

namespace vexa {

class TokenList;

class ListElement {
public:
  ListElement() = default;
  ListElement(const ListElement&) = delete;
  ListElement& operator=(const ListElement&) = delete;

  TokenList* _belonging_to = nullptr;  // the owning list, null when in none
  ListElement* next = nullptr;
  ListElement* prev = nullptr;

protected:
  // Destroying an element that is still linked is a programming error and
  // stops the program. Protected, so that deleting through a ListElement
  // pointer does not compile.
  ~ListElement() { VEXA_CHECK(! _belonging_to); }
};

}  // namespace vexa
