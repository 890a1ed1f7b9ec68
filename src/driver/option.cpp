// Option kinds: how each stores, activates and shows its value; the listing
// of options in a usage text.
#include "driver/option.h"

namespace vexa {

const char* const kAbsentValue = "undefined";

ValueOption::ValueOption(const char* name, const char* help, const char** target,
                         const char* defaultValue)
    : Option(name, help), target_(target) {
  // Without a default the slot starts as absent. With one, the slot is left untouched here, so its
  // owner sets the starting value.
  if (defaultValue == nullptr)
    *target_ = kAbsentValue;
  else
    defaultValue_ = defaultValue;
}

bool ValueOption::isOn() const {
  if (defaultValue_ == kAbsentValue) return *target_ != kAbsentValue;
  return *target_ == defaultValue_;
}

void ValueOption::assign(const char* value) {
  // The slot points into this object's copy, so it stays valid only while the option lives, and it
  // is set again after each Assign, which may move the text.
  value_.Assign(value);
  *target_ = value_.Text();
}

const char* ValueOption::valueText() const {
  // activate() stores null when the option was built without a default.
  if (*target_ == nullptr) return "active, value = NULL";
  return *target_;
}

String optionsListing(const Array<Option*>& options) {
  String list;
  for (int32_t i = 0; i < options.Count(); ++i) {
    const Option* option = options[i];
    if (i > 0) list += "\n";
    String line("-");
    line += option->name;
    // The dash counts towards the 20, so "-o" gets 18 blanks.
    line.PadRight(20);
    list += "  ";
    list += line;
    list += option->help;
    list += " (";
    list += option->isOn() ? "+" : "-";
    list += ")";
  }
  return list;
}

}  // namespace vexa
