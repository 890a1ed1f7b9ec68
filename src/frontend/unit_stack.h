// UnitStack: where the parser's tokens come from. A stack of units, each
// with the next element to read; when the top unit is exhausted it is
// popped and reading goes on in the unit below. A parse starts with the
// file's unit alone.
#pragma once

#include "core/array.h"
#include "frontend/token.h"
#include "frontend/unit.h"

namespace vexa {

class UnitStack {
public:
  void push(Unit* unit);
  void clear() { entries_.Clear(); }
  bool isEmpty() const { return entries_.IsEmpty(); }
  // The next token, or null when every unit is exhausted.
  Token* next();

private:
  struct Entry {
    Unit* unit = nullptr;
    ListElement* next = nullptr;
  };
  Array<Entry> entries_;
};

}  // namespace vexa
