// TokenStream: the chunked token history.
#include "frontend/token_stream.h"

namespace vexa {

TokenStream::~TokenStream() {
  while (first_) {
    Chunk* next = first_->next;
    delete first_;
    first_ = next;
  }
}

Token* TokenStream::current() {
  if (position_ < recorded_) return last_->tokens[position_ % kChunkSize];
  if (ended_) return nullptr;
  Token* t = source_.next();
  if (!t) {
    ended_ = true;
    return nullptr;
  }
  if (recorded_ % kChunkSize == 0) {
    // Not value-initialised: a slot is written before it is read, and
    // clearing 64 KB for every parsed file costs more than a small file's scan.
    Chunk* c = new Chunk;
    if (last_) last_->next = c;
    else first_ = c;
    last_ = c;
    ++chunks_;
  }
  last_->tokens[recorded_ % kChunkSize] = t;
  ++recorded_;
  return t;
}

}  // namespace vexa
