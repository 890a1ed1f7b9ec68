// Process-wide settings that several subsystems read.
#pragma once

namespace vexa {

// When on, generated code uses the g++ dialect ("inline") instead of the
// Microsoft one ("__forceinline"). False at program start.
bool gppOutput();
void setGppOutput(bool on);

}  // namespace vexa
