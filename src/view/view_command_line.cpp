// ViewCommandLine: the options of vexa-view and the one parse of its
// arguments.
#include "view/view_command_line.h"

#include <cstdio>
#include <cstring>

#include "driver/option_hints.h"

namespace vexa {

namespace {

// The text of a value option's slot; empty when absent or given without a
// value.
String slotText(const char* slot) {
  // Compares addresses, not text: kAbsentValue is a marker pointer. Null is caught here before a
  // String is made from it.
  if (slot == kAbsentValue || slot == nullptr) return String();
  return String(slot);
}

}  // namespace

// Each option is given the address of its slot in this object, and parse reads the slots after its
// loop; a copy would leave the options pointing at the first object.
ViewCommandLine::ViewCommandLine() {
  options_.Append(new ValueOption("s", "source directory", &s_, nullptr));
  options_.Append(new ValueOption("o", "page to write, default <source directory>/<equation>.collaboration.html", &o_, nullptr));
}

ViewCommandLine::~ViewCommandLine() {
  for (Option* option : options_) delete option;
}

bool ViewCommandLine::parse(int argc, char** argv, ViewArguments& arguments) {
  // "--help" counts only as the first argument; later it is looked up as an option named "-help"
  // and reported as unknown.
  if (argc <= 1 || strcmp(argv[1], "--help") == 0) return false;
  int lastOption = 0;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    const char* text = argv[i] + 1;
    const char* equals = strchr(text, '=');
    String name = equals ? String(text, static_cast<uint32_t>(equals - text)) : String(text);
    Option* option = nullptr;
    for (Option* candidate : options_)
      if (candidate->name.Equals(name)) option = candidate;
    if (!option) {
      printf("unknown option: -%s\n", text);
      return false;
    }
    // "-s=" has nothing after the sign and is handled like a bare "-s".
    if (equals && equals[1])
      option->assign(equals + 1);
    else
      option->activate();
    lastOption = i;
  }
  Array<String> valueOptions;
  for (const Option* option : options_) valueOptions.Append(option->name);
  hintSeparatedValues(argc, argv, valueOptions);
  // For "vexa-view -s=src p" lastOption is 1 and argv[2] is taken; without options it stays 0 and
  // argv[1] is taken.
  arguments.equationPath = lastOption + 1 < argc ? String(argv[lastOption + 1]) : String();
  arguments.sourceDirectory = slotText(s_);
  arguments.pageFile = slotText(o_);
  return true;
}

}  // namespace vexa
