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
  // Sizes the thread pool from VEXA_THREADS (or the machine's cores); false,
  // with the error reported, when VEXA_THREADS is not a thread count.
  bool configureThreads();

  int argc_ = 0;
  char** argv_ = nullptr;
  char* firstArgument_ = nullptr;
  String programName_;
};

}  // namespace vexa
