// Composer: the compiler driver. Initialises the front end, loads the
// equation into the project and performs the run. One per process.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

class ModuleSources;

class Composer {
public:
  static Composer& instance();
  virtual ~Composer();

  // Records the executable's path and time, reads the front-end
  // configuration from the arguments and loads the code templates. The
  // boolean asks for a run on a thread of its own; the program always
  // passes false and the run happens on the calling thread.
  virtual bool init(int argc, char** argv, bool threaded);

  // Pairs a header and a source of the same folder and base name into one
  // ModuleSources; returns it whether or not it took the file.
  virtual ModuleSources* addFile(const String& path);

  // The run itself; called only through start.
  virtual bool run();

  // Reads the equation with its imports and sets up the project.
  virtual bool loadEquation(const String& path);

  void start();
  bool hasErrors() const { return errors_; }
  String equationName() const;

protected:
  Composer();

  bool errors_ = false;
  bool running_ = false;
  bool rebuildAll_ = true;
  String programPath_;
  int64_t programTime_ = 0;
};

}  // namespace vexa
