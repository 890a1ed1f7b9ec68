// TokenStream: the token at the reading position.
#include "frontend/token_stream.h"

namespace vexa {

Token* TokenStream::current() {
  if (position_ < recorded_) return last_;  // position_ is recorded_ - 1 here
  if (ended_) return nullptr;
  Token* t = source_.next();
  if (!t) {
    ended_ = true;
    return nullptr;
  }
  last_ = t;
  ++recorded_;
  return t;
}

}  // namespace vexa
