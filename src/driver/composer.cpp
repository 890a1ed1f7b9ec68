// Composer: start-up, equation loading and the compiler run.
#include "driver/composer.h"

#include <cstdio>

#include "diagnostics/log_writer.h"
#include "driver/old_outputs.h"
#include "driver/option_registry.h"
#include "output/dependency_file.h"
#include "output/module_set.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/path_text.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

Composer& Composer::instance() {
  static Composer* composer = new Composer();  // lives until process exit
  return *composer;
}

Composer::Composer() : project_(new Project()) { project_->steps = &steps_; }

Composer::~Composer() { delete project_; }

bool Composer::init(int argc, char** argv, bool threaded) {
  DriverBase::init(argc, argv, threaded);
  // The templates themselves are loaded with the compiler run.
  templatesFolder_ = folderOf(programPath_.Text());
  templatesFolder_ += "/codetemplates";
  return true;
}

bool Composer::loadEquation(const String& path) {
  const OptionRegistry& options = OptionRegistry::instance();
  project_->options.sourceDirectory = options.sourceDirectory();
  project_->options.outputDirectory = options.outputDirectory();
  project_->options.linkdir = options.linkdir();
  project_->options.gpp = options.gpp();
  project_->options.noline = options.noline();
  project_->options.eqonly = options.eqonly();

  bool loaded = project_->loadEquation(path);
  if (project_->options.gpp) OptionRegistry::instance().setGpp(true);
  if (!loaded) return false;
  if (options.eq() || options.eqonly()) {
    bool composed = project_->composeEquations();
    if (project_->options.gpp) OptionRegistry::instance().setGpp(true);
    if (!composed) return false;
    if (options.eqonly()) return true;
  }

  // Every module source of every feature, in project and listing order:
  // the modules of one class thus stand in equation order.
  Project& project = *project_;
  for (Feature* feature : project) {
    for (const String& file : feature->sourceFiles) {
      ModuleSources* sources = addFile(file);
      if (sources) feature->addUnit(sources);
    }
  }
  // Every class's record of the previous run, before anything of this run
  // may remove or rewrite it.
  for (auto& entry : project.modules) readDependencies(*entry.value);
  return true;
}

bool Composer::run() {
  if (OptionRegistry::instance().eqonly()) return true;
  Project& project = *project_;
  // Derivatives found by the folder scans are feature folders too; none of
  // them may be emptied or written over.
  String conflict = project.outputConflict();
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    errors_ = true;
    return false;
  }
  rebuildAll_ = false;
  for (auto& entry : project.modules) project.steps->formClassFiles(project, *entry.value);
  rebuildAll_ = decideRebuild();
  project.rebuildAll = rebuildAll_;
  // The log of this run stays: it is open, and removing it would throw
  // away everything it records. So do the equations this run composed:
  // they are its outputs, not old ones.
  if (rebuildAll_) {
    Array<String> keep = project.composedEquationFiles;
    keep.Append(LogWriter::logPath());
    removeOldOutputs(project.outputDir, keep);
  }

  if (!project.parseAll(true)) errors_ = true;
  // Classes whose last module went leave no stale header behind.
  removeOutputsOfVanishedClasses(project);
  return !errors_;
}

bool Composer::decideRebuild() {
  Project& project = *project_;
  FileTime newest;
  for (auto& entry : project.modules) {
    FileTime time = project.steps->outputTime(project, *entry.value);
    if (time > newest) newest = time;
  }
  const char* changed = nullptr;
  FileInfo equation;
  if (!equation.fill(project.equation.path.Text()) || equation.modificationTime >= newest)
    changed = "equation";
  else if (programTime_.isZero() || programTime_ >= newest)
    changed = "vexa";
  if (!changed) return false;
  fprintf(Console::out(), "%s changed after %d.. rebuilding complete sources\n", changed,
          static_cast<int32_t>(newest.seconds));
  fflush(Console::out());
  return true;
}

void Composer::start() {
  if (running_) return;
  running_ = true;
  run();
  running_ = false;
}

String Composer::equationName() const { return project_->equationName; }

}  // namespace vexa
