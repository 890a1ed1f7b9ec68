// ViewCommandLine: the command line of vexa-view,
//   vexa-view [-s=dir] [-o=file] equation
// read the way vexa reads its own: options as a dash, the name and, for a
// value, "=" and the value; the equation is the first argument after the
// last option.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "driver/option.h"

namespace vexa {

struct ViewArguments {
  String equationPath;     // empty when not given
  String sourceDirectory;  // option s; empty when not given or given without a value
  String pageFile;         // option o; empty when not given or given without a value
};

class ViewCommandLine {
public:
  ViewCommandLine();
  ~ViewCommandLine();
  ViewCommandLine(const ViewCommandLine&) = delete;
  ViewCommandLine& operator=(const ViewCommandLine&) = delete;

  // False (the usage is due) without arguments, on "--help" and on an
  // unknown option, which is named on standard output.
  bool parse(int argc, char** argv, ViewArguments& arguments);

  String optionsText() const { return optionsListing(options_); }
  static const char* argumentsText() { return "equation"; }

private:
  Array<Option*> options_;
  const char* s_ = nullptr;  // the slots of the value options
  const char* o_ = nullptr;
};

}  // namespace vexa
