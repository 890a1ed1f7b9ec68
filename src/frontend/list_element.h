// ListElement: the links every element of a TokenList carries. An element
// knows the list it belongs to; it must leave that list (remove or clear)
// before it is destroyed.
#pragma once

namespace vexa {

class TokenList;

class ListElement {
public:
  ListElement() = default;
  ListElement(const ListElement&) = delete;
  ListElement& operator=(const ListElement&) = delete;
  virtual ~ListElement();

  virtual void destroy() { delete this; }
  // A new element equal to this one and in no list.
  virtual ListElement* duplicate() const = 0;

  TokenList* _belonging_to = nullptr;  // the owning list, null when in none
  ListElement* next = nullptr;
  ListElement* prev = nullptr;
};

}  // namespace vexa
