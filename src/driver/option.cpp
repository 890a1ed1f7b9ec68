// Option kinds: how each stores, activates and shows its value.
#include "driver/option.h"

namespace vexa {

const char* const kAbsentValue = "undefined";

ValueOption::ValueOption(const char* name, const char* help, const char** target,
                         const char* defaultValue)
    : Option(name, help), target_(target) {
  if (defaultValue == nullptr)
    *target_ = kAbsentValue;
  else
    defaultValue_ = defaultValue;
}

// Compares pointers, not texts: after activate() the slot equals the default and the option is on,
// while a text stored by assign() lies in value_ and makes it read as off.
bool ValueOption::isOn() const {
  if (defaultValue_ == kAbsentValue) return *target_ != kAbsentValue;
  return *target_ == defaultValue_;
}

void ValueOption::assign(const char* value) {
  // The slot points into this copy, so the text lasts only until the next assign() or the end of
  // this option.
  value_.Assign(value);
  *target_ = value_.Text();
}

const char* ValueOption::valueText() const {
  if (*target_ == nullptr) return "active, value = NULL";
  return *target_;
}

}  // namespace vexa
