// Application: the program's entry object, made by main for the one run of
// the process. It owns what the run is made of (the option table, the
// declaration parser and the Composer), parses the options, prints the
// usage when they are wrong, and otherwise runs the Composer. The composer
// and the parser are left to the process's exit rather than freed.
#pragma once

#include <memory>

#include "core/string.h"
#include "driver/option_registry.h"

namespace vexa {

class Composer;
class ModelParser;

class Application {
public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  int run(int argc, char** argv);
  // The banner with the version, the usage and the options; with
  // `withEnvironment` (asked for by --help) the environment variables too.
  void printUsage(bool withEnvironment = false);

  virtual String optionsText();
  virtual String argumentsText();

  const String& programName() const { return programName_; }

private:
  // Sizes the thread pool from VEXA_THREADS (or the machine's cores); false,
  // with the error reported, when VEXA_THREADS is not a thread count.
  bool configureThreads();

  String programName_;
  OptionRegistry registry_;
  // The composer's file models come from the parser, which must outlive
  // them.
  std::unique_ptr<ModelParser> parser_;
  std::unique_ptr<Composer> composer_;
};

}  // namespace vexa
