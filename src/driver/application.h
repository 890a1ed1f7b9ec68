// Application: the process-wide entry object. Parses the options, prints the
// usage when they are wrong, and otherwise runs the Composer.
#pragma once

#include "core/string.h"

namespace vexa {

class Application {
public:
  static Application& instance();
  virtual ~Application() = default;

  int run(int argc, char** argv);
  void printUsage();

  virtual String optionsText();
  virtual String argumentsText();

  const String& programName() const { return programName_; }

private:
  int argc_ = 0;
  char** argv_ = nullptr;
  char* firstArgument_ = nullptr;
  String programName_;
};

}  // namespace vexa
