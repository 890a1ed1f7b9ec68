// Composer: the compiler driver. Initialises the front end, loads the
// equation into the project and performs the run. One per process.
#pragma once

#include <cstdint>

#include "codegen/template_store.h"
#include "core/string.h"
#include "driver/driver_base.h"
#include "driver/run_steps.h"

namespace vexa {

class Project;

class Composer : public DriverBase {
public:
  static Composer& instance();
  ~Composer() override;

  // DriverBase's start-up, then the code templates are read from the
  // folder "codetemplates" beside the executable.
  bool init(int argc, char** argv, bool threaded) override;

  // The run itself; called only through start: the class files, the
  // rebuild decision, the removal of old outputs on a full rebuild, then
  // the project's parse and transform steps.
  bool run() override;

  // Whether everything must be rebuilt: the equation file or the program
  // is not older than the newest output (or cannot be dated). Prints why.
  bool decideRebuild();

  // Reads the equation with its imports into the project, and registers
  // every feature's module sources with their features.
  virtual bool loadEquation(const String& path);

  // Performs the run unless one is in progress already.
  void start();
  bool rebuildAll() const { return rebuildAll_; }
  String equationName() const;

  Project& project() { return *project_; }
  // The steps the run performs; the generator installs itself there.
  RunSteps& steps() { return steps_; }
  // "<folder of the executable>/codetemplates"
  const String& templatesFolder() const { return templatesFolder_; }
  TemplateStore& templates() { return templates_; }

protected:
  Composer();

  Project* project_;
  RunSteps steps_;  // what the project's run steps do
  bool rebuildAll_ = true;
  String templatesFolder_;
  TemplateStore templates_;
};

}  // namespace vexa
