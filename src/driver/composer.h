// Composer: the compiler driver. Initialises the front end, loads the
// equation into the project and performs the run. One per process.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "driver/driver_base.h"

namespace vexa {

class Project;

class Composer : public DriverBase {
public:
  static Composer& instance();
  ~Composer() override;

  // DriverBase's start-up, then the code templates' folder beside the
  // executable is remembered.
  bool init(int argc, char** argv, bool threaded) override;

  // The run itself; called only through start.
  bool run() override;

  // Reads the equation with its imports into the project, and registers
  // every feature's module sources with their features.
  virtual bool loadEquation(const String& path);

  void start();
  String equationName() const;

  Project& project() { return *project_; }
  // "<folder of the executable>/codetemplates"
  const String& templatesFolder() const { return templatesFolder_; }

protected:
  Composer();

  Project* project_;
  bool rebuildAll_ = true;
  String templatesFolder_;
};

}  // namespace vexa
