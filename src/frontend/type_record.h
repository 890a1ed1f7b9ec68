// TypeRecord: the type written in front of a declared name, with the
// specifiers the printer shows (static, virtual, a leading const) taken out
// and the final "*" or "&" kept as the indirection. Constructors,
// destructors and conversion operators have the unnamed type.
#pragma once

#include <cstdint>

#include "core/name_pool.h"
#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

enum Indirection : int32_t {
  kIndirectionNone = 0,
  kIndirectionReference = 1,
  kIndirectionPointer = 2,
};

struct TypeRecord {
  // The pooled type name, interned from the type as printed; "__unnamed__"
  // for none. The record holds the text, so the type keeps no copy.
  NameRecord* name = nullptr;
  bool isStatic = false;
  bool isVirtual = false;
  bool isConst = false;
  bool isInline = false;
  int32_t indirection = kIndirectionNone;

  bool isUnnamed() const;
  // The type name as printed; empty for the unnamed type.
  const char* text() const { return isUnnamed() ? "" : name->text; }
  // Held by value: neither pointer nor reference.
  bool byValue() const { return indirection == kIndirectionNone; }
};

// The pooled record of "__unnamed__" (each call counts as a request).
NameRecord* unnamedTypeName();

// Reads the type from the significant tokens first..last (either may be
// null for no tokens): storage and function specifiers are dropped, static,
// virtual, inline and a leading const become flags, a final "*" or "&" the
// indirection.
TypeRecord readType(Token* first, Token* last);

}  // namespace vexa
