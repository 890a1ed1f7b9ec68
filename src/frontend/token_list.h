// TokenList: the intrusive doubly linked list of a unit's tokens, with the
// range copy, move and splice operations the composition edits units with.
// The list owns its elements: clear (and the destructor) destroys them.
// A list only ever holds tokens: it destroys and duplicates its elements
// as tokens (ListElement has no virtual functions).
// Every insertion sets `current` to the element inserted last.
#pragma once

#include <cstdint>

#include "core/check.h"
#include "frontend/list_element.h"
#include "frontend/token.h"

namespace vexa {

class TokenList {
public:
  TokenList();
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;
  ~TokenList();

  void append(ListElement* e) {
    VEXA_CHECK(!e->_belonging_to.isSet());
    e->prev = tail;
    e->next = nullptr;
    if (tail) tail->next = e; else head = e;
    tail = e;
    e->_belonging_to.setNumber(number_);
    current = e;
  }
  void prepend(ListElement* e);
  // After `after`; at the front when `after` is null.
  void insertAfter(ListElement* after, ListElement* e);
  // Before `before`; at the end when `before` is null.
  void insertBefore(ListElement* before, ListElement* e);
  // Unlinks e and clears its links and owner; e is not destroyed.
  void remove(ListElement* e);
  // Destroys every element.
  void clear();

  // A new list (owned by the caller) with duplicates of first..last; a null
  // first means the head, a null last the tail.
  TokenList* copyRange(const ListElement* first, const ListElement* last) const;
  // Appends duplicates of start and of every element after it in its list.
  void appendDuplicates(const ListElement* start);
  // Clears this list, then appends duplicates of other's elements.
  void assign(const TokenList& other);
  // Unlinks first..last (only first when last is null) and appends them, in
  // order, at the end of `to`.
  void moveRange(ListElement* first, ListElement* last, TokenList& to);
  // Moves every element of other, in order, directly after `after` (at the
  // front when null); other ends empty.
  void spliceAfter(ListElement* after, TokenList& other);
  // The same, directly before `before` (at the end when null).
  void spliceBefore(ListElement* before, TokenList& other);

  bool isEmpty() const { return head == nullptr; }
  int32_t count() const;
  Token* first() const { return static_cast<Token*>(head); }
  Token* last() const { return static_cast<Token*>(tail); }

  ListElement* head = nullptr;
  ListElement* tail = nullptr;
  ListElement* current = nullptr;  // touched last by an insertion

  // The list's number, by which its elements name it (ListOwner); unique
  // among the lists that exist, given back when the list goes.
  uint32_t number() const { return number_; }
  // The list of a number; null for 0.
  static TokenList* withNumber(uint32_t number);

  // The lines of code of the list (countCodeLines), counted on the thread
  // that made and parsed it, so that the run does not walk it again; taken
  // once: -1 when it was not counted, or was taken already.
  void setCountedLines(int32_t lines) { countedLines_ = lines; }
  int32_t takeCountedLines() {
    int32_t lines = countedLines_;
    countedLines_ = -1;
    return lines;
  }

  // Found, when the list was parsed ahead, to hold no identifier that the
  // product knows as a name (PlCreate); taken once, like the count.
  void setWithoutKnownNames() { withoutKnownNames_ = true; }
  bool takeWithoutKnownNames() {
    bool without = withoutKnownNames_;
    withoutKnownNames_ = false;
    return without;
  }

private:
  uint32_t number_;
  int32_t countedLines_ = -1;
  bool withoutKnownNames_ = false;

  void link(ListElement* prev, ListElement* e);  // e after prev (front when null)
  void unlink(ListElement* e);
};

}  // namespace vexa
