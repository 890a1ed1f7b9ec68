// TokenStream: the history of every token the parser has read from its
// UnitStack, kept in linked chunks of 8192 token pointers so that a long
// file never reallocates what was read, and the reading position in it.
// The position only moves forward; looking back is done with the parse
// state's recent tokens and nodes.
#pragma once

#include <cstdint>

#include "frontend/token.h"
#include "frontend/unit_stack.h"

namespace vexa {

class TokenStream {
public:
  static constexpr int32_t kChunkSize = 8192;

  explicit TokenStream(UnitStack& source) : source_(source) {}
  ~TokenStream();
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // The token at the position, read from the source when it is new; null
  // at the end.
  Token* current();
  // Moves the position one token on.
  void step() { ++position_; }

  int64_t position() const { return position_; }
  int64_t recorded() const { return recorded_; }
  int32_t chunkCount() const { return chunks_; }

private:
  struct Chunk {
    Token* tokens[kChunkSize];
    Chunk* next = nullptr;
  };

  UnitStack& source_;
  Chunk* first_ = nullptr;
  Chunk* last_ = nullptr;
  int32_t chunks_ = 0;
  int64_t recorded_ = 0;  // tokens in the history
  int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace vexa
