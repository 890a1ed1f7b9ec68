// UnitStack: reading tokens through a stack of units.
#include "frontend/unit_stack.h"

namespace vexa {

void UnitStack::push(Unit* unit) {
  Entry e;
  e.unit = unit;
  e.next = unit->tokens.head;
  entries_.Append(e);
}

Token* UnitStack::next() {
  while (!entries_.IsEmpty()) {
    Entry& top = entries_.Last();
    if (top.next) {
      ListElement* e = top.next;
      top.next = e->next;
      return static_cast<Token*>(e);
    }
    entries_.Remove(entries_.Count() - 1, 1);
  }
  return nullptr;
}

}  // namespace vexa
