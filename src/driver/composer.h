// Composer: the compiler driver. Initialises the front end, loads the
// equation into the project and performs the run. One per run.
#pragma once

#include <cstdint>
#include <memory>

#include "codegen/template_store.h"
#include "core/string.h"
#include "driver/driver_base.h"
#include "driver/output_journal.h"
#include "project/project.h"
#include "project/run_options.h"

namespace vexa {

class ClassGeneration;
class Feature;
class Project;

class Composer : public DriverBase {
public:
  Composer();
  ~Composer() override;

  // DriverBase's start-up from the run's options, as the option parser
  // filled them: an argument asking for g++ output (the option gpp, with
  // or without a value) switches it on, and the code templates are read
  // from the folder "codetemplates" beside the executable.
  bool init(bool threaded);

  // The run itself; called only through start. Reads top to bottom: the
  // class files, the rebuild decision, the removal of old outputs on a
  // full rebuild, parsing, the transform, closing the generated files and,
  // for a dynamic project, the dynamic composition.
  bool run() override;

  // Whether everything must be rebuilt: the equation file or the program
  // is not older than the newest output (or cannot be dated). Prints why.
  bool decideRebuild(FileTime newestOutput);

  // Reads the equation with its imports into the project (composing the
  // features' equation files first with eq or eqonly), and registers every
  // feature's module sources with their features. A load only to read
  // (RunOptions::readOnly) watches no changes in the output directory
  // and reads no dependency records.
  virtual bool loadEquation(const String& path);

  // Performs the run unless one is in progress already; then records
  // what it wrote in the output directory.
  void start();
  bool rebuildAll() const { return rebuildAll_; }
  String equationName() const;

  Project& project() { return *project_; }
  // The run's options: the option parser fills them.
  RunOptions& options();
  // The composition and writer the run uses (not owned); without one the
  // run makes the static class generation with the run's writer options.
  void setGeneration(ClassGeneration* generation) { generation_ = generation; }
  // "<folder of the executable>/codetemplates"
  const String& templatesFolder() const { return templates_.folder(); }
  TemplateStore& templates() { return templates_; }

protected:
  Project* project_;
  ClassGeneration* generation_ = nullptr;
  std::unique_ptr<ClassGeneration> ownGeneration_;  // made by the run when none was set
  bool rebuildAll_ = true;
  TemplateStore templates_;
  // What the runs wrote in the output directory (see output_journal.h).
  OutputJournal journal_;

private:
  struct PreparedModule;
  struct PreparedFeature;
  // The feature's module files made ready and paired among themselves
  // (safe on the pool: it reads the feature and the folder cache only);
  // then, in project order, joined to the run's modules as addFile would.
  void prepareFeature(Feature& feature, PreparedFeature& out);
  void pairFeature(Feature& feature, PreparedFeature& prepared);

  ClassGeneration& generation();
  // What every output is made from besides the module files, now.
  Project::RunInputs runInputs() const;
  uint64_t layoutHash() const;
  // A full rebuild says so when the output directory holds files of
  // others (they stay).
  void reportOtherFiles();
  // The files no full rebuild removes: this run's log and composed
  // equations.
  Array<String> keptFiles() const;
  // After a full rebuild: removes the files earlier runs wrote in the
  // output directory that this one did not write.
  void removeOutputsNotWritten();
};

}  // namespace vexa
