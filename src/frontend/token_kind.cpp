// TokenKind: the number of a kind name, for the one byte a token keeps.
#include "frontend/token_kind.h"

namespace vexa {

uint8_t TokenKind::numberOf(const char* kind) {
  for (int i = 1; i < kCount; ++i)
    if (kByNumber[i] == kind) return static_cast<uint8_t>(i);
  // Kinds are told apart by address: any other pointer, even to an equal
  // name, is none of them.
  return 0;
}

}  // namespace vexa
