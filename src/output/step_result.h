// StepResult: what one step of a class's work (composing it, writing its
// files) hands back to the run: whether it ran, and how many errors it
// reported. The run decides from it whether the class failed.
#pragma once

#include <cstdint>

namespace vexa {

struct StepResult {
  bool ran = false;
  int32_t errors = 0;
  bool failed() const { return errors > 0; }
};

}  // namespace vexa
