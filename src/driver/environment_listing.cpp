// The help's list of the environment variables vexa reads.
#include "driver/environment_listing.h"

namespace vexa {

namespace {

struct Variable {
  const char* name;
  const char* help;
};

// Every variable that a run of vexa reads, in the order a user meets them.
const Variable kVariables[] = {
    {"VEXA_HOME", "folder of the library of ready-made features"},
    {"VEXA_THREADS", "threads of a run, 1 to 256 (default: the machine's cores)"},
    {"VEXA_DIAGNOSTICS", "gnu: messages as file:line: kind: text, errors and warnings on standard error"},
    {"VEXA_DEPENDENCIES_OUTPUT", "file [target]: write a make rule of every file the run read"},
    {"BUILD_PATH_PREFIX_MAP", "target=source:...: paths written into composed files, by prefix"},
    {"VEXA_PATH_PREFIX_MAP", "the same for vexa alone; its pairs win over BUILD_PATH_PREFIX_MAP's"},
    {"VEXA_FAULT_*", "fault injection for vexa's own tests"},
};

constexpr uint32_t kNameColumn = 28;  // the help text starts here

}  // namespace

String environmentListing() {
  String text("Environment:\n");
  for (const Variable& variable : kVariables) {
    String line("  ");
    line += variable.name;
    while (line.Length() < kNameColumn) line += " ";
    line += variable.help;
    text += line;
    text += "\n";
  }
  return text;
}

}  // namespace vexa
