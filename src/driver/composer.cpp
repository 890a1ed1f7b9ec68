// Composer: start-up, equation loading and the compiler run.
#include "driver/composer.h"

#include "driver/option_registry.h"
#include "platform/path_text.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

Composer& Composer::instance() {
  static Composer* composer = new Composer();  // lives until process exit
  return *composer;
}

Composer::Composer() : project_(new Project()) {}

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

  bool loaded = project_->loadEquation(path);
  if (project_->options.gpp) OptionRegistry::instance().setGpp(true);
  if (!loaded) return false;

  // Every module source of every feature, in project and listing order:
  // the modules of one class thus stand in equation order.
  Project& project = *project_;
  for (Feature* feature : project) {
    for (const String& file : feature->sourceFiles) {
      ModuleSources* sources = addFile(file);
      if (sources) feature->addUnit(sources);
    }
  }
  return true;
}

// The compiler run comes with the composition; for now a loaded equation
// is the whole run.
bool Composer::run() { return !errors_; }

void Composer::start() {
  if (running_) return;
  running_ = true;
  run();
  running_ = false;
}

String Composer::equationName() const { return project_->equationName; }

}  // namespace vexa
