// Process-wide settings.
#include "core/settings.h"

namespace vexa {

namespace {
// Keeps one process-wide flag private here, reached through its getter and setter.
bool gppOutputSetting = false;
}

bool gppOutput() { return gppOutputSetting; }
void setGppOutput(bool on) { gppOutputSetting = on; }

}  // namespace vexa
