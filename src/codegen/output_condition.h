// OutputCondition: a condition the composition attaches to a token it
// inserts, so that the token is printed only when the condition holds at
// writing time. The composition decides some things (such as whether a
// class takes part in the product line) only after it edited the tokens;
// the condition points at that later answer instead of copying it.
#pragma once

namespace vexa {

struct OutputCondition {
  explicit OutputCondition(const bool* flag = nullptr) : flag(flag) {}

  // The answer the token waits for; a condition without one always holds.
  const bool* flag;

  bool holds() const { return !flag || *flag; }
};

}  // namespace vexa
