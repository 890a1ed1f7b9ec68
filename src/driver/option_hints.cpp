// Hints for options whose value was written after a blank.
#include "driver/option_hints.h"

#include <cstdio>
#include <cstring>

namespace vexa {

namespace {

bool takesValue(const char* name, const Array<String>& valueOptions) {
  for (const String& option : valueOptions)
    if (strcmp(option.Text(), name) == 0) return true;
  return false;
}

}  // namespace

void hintSeparatedValues(int argc, char** argv, const Array<String>& valueOptions) {
  // Arguments without a leading "-" are counted first. With fewer than two nothing competes for
  // the place of the equation, so "-namespace p" prints no hint.
  int plain = 0;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') ++plain;
  if (plain < 2) return;
  for (int i = 1; i + 1 < argc; ++i) {
    const char* name = argv[i];
    // "-o=out" is passed over because of its "="; name + 1 drops the "-", since valueOptions holds
    // bare names.
    if (name[0] != '-' || strchr(name, '=') || !takesValue(name + 1, valueOptions)) continue;
    const char* value = argv[i + 1];
    if (value[0] == '-') continue;
    printf("hint: -%s takes its value after \"=\": write -%s=%s, not -%s %s\n", name + 1, name + 1, value,
           name + 1, value);
  }
  fflush(stdout);
}

}  // namespace vexa
