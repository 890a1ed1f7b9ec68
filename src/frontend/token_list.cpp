// TokenList: linking, unlinking and the range operations. Every element is
// a token, so clearing and copying treat them as tokens.
#include "frontend/token_list.h"

#include "core/check.h"

namespace vexa {

void TokenList::link(ListElement* before, ListElement* e) {
  VEXA_CHECK(!e->_belonging_to);
  ListElement* after = before ? before->next : head;
  e->prev = before;
  e->next = after;
  if (before) before->next = e; else head = e;
  if (after) after->prev = e; else tail = e;
  e->_belonging_to = this;
  current = e;
}

void TokenList::unlink(ListElement* e) {
  VEXA_CHECK(e->_belonging_to == this);
  if (e->prev) e->prev->next = e->next; else head = e->next;
  if (e->next) e->next->prev = e->prev; else tail = e->prev;
  if (current == e) current = nullptr;
  e->prev = e->next = nullptr;
  e->_belonging_to = nullptr;
}

void TokenList::prepend(ListElement* e) { link(nullptr, e); }

void TokenList::insertAfter(ListElement* after, ListElement* e) {
  VEXA_CHECK(!after || after->_belonging_to == this);
  link(after, e);
}

void TokenList::insertBefore(ListElement* before, ListElement* e) {
  VEXA_CHECK(!before || before->_belonging_to == this);
  link(before ? before->prev : tail, e);
}

void TokenList::remove(ListElement* e) { unlink(e); }

void TokenList::clear() {
  ListElement* e = head;
  head = tail = current = nullptr;
  while (e) {
    ListElement* next = e->next;
    e->prev = e->next = nullptr;
    e->_belonging_to = nullptr;
    static_cast<Token*>(e)->destroy();
    e = next;
  }
}

int32_t TokenList::count() const {
  int32_t n = 0;
  for (ListElement* e = head; e; e = e->next) ++n;
  return n;
}

TokenList* TokenList::copyRange(const ListElement* first, const ListElement* last) const {
  TokenList* copy = new TokenList();
  const ListElement* e = first ? first : head;
  VEXA_CHECK(!e || e->_belonging_to == this);
  for (; e; e = e->next) {
    copy->append(static_cast<const Token*>(e)->duplicate());
    if (e == last) break;
  }
  return copy;
}

void TokenList::appendDuplicates(const ListElement* start) {
  for (const ListElement* e = start; e; e = e->next) append(static_cast<const Token*>(e)->duplicate());
}

void TokenList::assign(const TokenList& other) {
  if (&other == this) return;
  clear();
  appendDuplicates(other.head);
}

void TokenList::moveRange(ListElement* first, ListElement* last, TokenList& to) {
  if (!first) return;
  VEXA_CHECK(first->_belonging_to == this);
  if (!last) last = first;
  VEXA_CHECK(last->_belonging_to == this);
  ListElement* e = first;
  for (;;) {
    ListElement* next = e->next;
    bool done = e == last || !next;
    unlink(e);
    to.append(e);
    if (done) break;
    e = next;
  }
}

void TokenList::spliceAfter(ListElement* after, TokenList& other) {
  if (&other == this || !other.head) return;
  VEXA_CHECK(!after || after->_belonging_to == this);
  ListElement* first = other.head;
  ListElement* last = other.tail;
  other.head = other.tail = other.current = nullptr;
  for (ListElement* e = first; e; e = e->next) e->_belonging_to = this;
  ListElement* following = after ? after->next : head;
  first->prev = after;
  last->next = following;
  if (after) after->next = first; else head = first;
  if (following) following->prev = last; else tail = last;
  current = last;
}

void TokenList::spliceBefore(ListElement* before, TokenList& other) {
  VEXA_CHECK(!before || before->_belonging_to == this);
  spliceAfter(before ? before->prev : tail, other);
}

}  // namespace vexa
