// TokenStream: the parser's reading position in the tokens of its
// UnitStack. The position only moves forward, and looking back is done
// with the parse state's recent tokens and nodes, so only the token at the
// position is kept: a long file's parse holds no list of what it read.
#pragma once

#include <cstdint>

#include "frontend/token.h"
#include "frontend/unit_stack.h"

namespace vexa {

class TokenStream {
public:
  explicit TokenStream(UnitStack& source) : source_(source) {}
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // The token at the position, read from the source when it is new; null
  // at the end.
  Token* current();
  // Moves the position one token on.
  void step() { ++position_; }

  int64_t position() const { return position_; }
  int64_t recorded() const { return recorded_; }

private:
  UnitStack& source_;
  Token* last_ = nullptr;  // the token recorded last, at position recorded_ - 1
  int64_t recorded_ = 0;   // tokens read from the source
  int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace vexa
