// ListElement: the links every element of a TokenList carries, as 32-bit
// numbers: of its neighbours' storage slots and of its list. An element
// knows the list it belongs to; it must leave that list (remove or clear)
// before it is destroyed.
//
// A plain struct of links without virtual functions: the list only ever
// holds tokens and destroys and duplicates its elements as tokens, so a
// table of virtual functions would only cost every token a word.
#pragma once

#include <cstdint>

#include "core/check.h"
#include "frontend/slot_numbers.h"

namespace vexa {

class TokenList;
class ListElement;

// Where every list element lives: one reserved range of address space cut
// into slots of one token each (see TokenStorage), so that an element is
// named by its slot's number in 32 bits.
using TokenSlots = SlotNumbers<ListElement, 24>;  // 24: the size of a token

// A link to another element, kept as its slot number (32 bits) rather
// than its address. It reads and is assigned like a ListElement pointer.
class TokenLink {
public:
  TokenLink() = default;
  TokenLink(const TokenLink&) = delete;
  TokenLink& operator=(const TokenLink& other) {
    number_ = other.number_;
    return *this;
  }
  TokenLink& operator=(ListElement* e) {
    number_ = TokenSlots::numberOf(e);
    return *this;
  }

  operator ListElement*() const { return TokenSlots::at(number_); }
  ListElement* operator->() const { return TokenSlots::at(number_); }
  bool operator==(const TokenLink& other) const { return number_ == other.number_; }
  bool operator==(decltype(nullptr)) const { return number_ == 0; }
  uint32_t number() const { return number_; }

private:
  uint32_t number_ = 0;
};

// The owning list of an element, kept as the list's number (32 bits, 0 for
// none) rather than its address: a large file makes millions of tokens,
// and the four bytes saved let a token's own small fields share the word.
// It reads, compares and is assigned like a TokenList pointer.
class ListOwner {
public:
  ListOwner() = default;
  ListOwner(const ListOwner&) = delete;
  ListOwner& operator=(const ListOwner&) = delete;

  ListOwner& operator=(TokenList* list);
  operator TokenList*() const;
  TokenList* operator->() const { return *this; }
  // By number; both forms, so that neither kind of list pointer has to
  // go through the conversion above.
  bool operator==(const TokenList* list) const;
  bool operator==(TokenList* list) const { return *this == static_cast<const TokenList*>(list); }
  bool operator==(const ListOwner& other) const { return number_ == other.number_; }
  bool operator==(decltype(nullptr)) const { return number_ == 0; }

  bool isSet() const { return number_ != 0; }
  uint32_t number() const { return number_; }
  void setNumber(uint32_t number) { number_ = number; }

private:
  uint32_t number_ = 0;
};

class ListElement {
public:
  ListElement() = default;
  ListElement(const ListElement&) = delete;
  ListElement& operator=(const ListElement&) = delete;

  TokenLink next;
  TokenLink prev;
  // Last, so that a token's small fields fill the rest of its word.
  ListOwner _belonging_to;  // the owning list, none when in none

protected:
  // Destroying an element that is still linked is a programming error and
  // stops the program. Protected, so that deleting through a ListElement
  // pointer does not compile.
  ~ListElement() { VEXA_CHECK(! _belonging_to.isSet()); }
};

}  // namespace vexa
