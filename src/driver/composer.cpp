// Composer: start-up, equation loading and the compiler run.
#include "driver/composer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "codegen/static_class_generation.h"
#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "frontend/module_sources.h"
#include "driver/compiler_run.h"
#include "driver/namespace_name.h"
#include "driver/old_outputs.h"
#include "driver/output_shape.h"
#include "driver/templates_folder.h"
#include "output/content_hash.h"
#include "output/dependency_file.h"
#include "output/module_set.h"
#include "platform/console.h"
#include "platform/heap_growth.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

Composer::Composer() : project_(new Project()) {}

Composer::~Composer() {
  ownGeneration_.reset();  // its compositions point into the project's modules
  delete project_;
}

RunOptions& Composer::options() { return project_->options; }

bool Composer::init(bool threaded) {
  DriverBase::init(options().programArgument, threaded);
  if (options().gppArgument) {
    fprintf(Console::out(), "using gpp settings\n");
    fflush(Console::out());
    options().gpp = true;
  }
  templates_.load(templatesFolderFor(programPath_.Text()), options().noline);
  return true;
}

namespace {

// Every class's record of the previous run, before anything of this run
// may remove or rewrite it. Each record is its class's own, so they are
// read on the pool.
void readRecords(Project& project) {
  Array<ComposedClass*> classes;
  for (auto& entry : project.classes) classes.Append(entry.value);
  auto readRecord = [&](int32_t i, int32_t) { readDependencies(*classes[i]); };
  constexpr int32_t kFewClasses = 64;
  ThreadPool::shared().parallelForIf(classes.Count() >= kFewClasses, classes.Count(), 16, readRecord);
}

}  // namespace

bool Composer::loadEquation(const String& path) {
  Project& project = *project_;
  if (!project.loadEquation(path)) return false;
  // Every file written in the output directory by this run is recorded:
  // the composed equations, and from the start of the run on everything.
  if (!project.outputDir.IsEmpty() && !project.options.readOnly) journal_.open(project.outputDir);
  if (project.options.eq || project.options.eqonly) {
    appendEquationFiles(project);
    if (!project.importComposedEquations()) return false;
  }
  journal_.pause();
  if (project.options.eqonly) return true;

  // Every module source of every feature, in project and listing order:
  // the modules of one class thus stand in equation order. Each feature's
  // files are made ready on the pool, paired into modules among
  // themselves; pairFeature then joins them to the run's modules in order.
  // (A pool of one thread does the same on this thread.)
  int32_t featureCount = project.Count();
  std::vector<PreparedFeature> prepared(static_cast<size_t>(featureCount));
  auto prepare = [&](int32_t i, int32_t) {
    reserveHeapRoom();  // many small allocations follow
    prepareFeature(*project[i], prepared[static_cast<size_t>(i)]);
  };
  // A few files are made ready faster than threads are woken (or started).
  constexpr int32_t kFewFiles = 256;
  int32_t fileCount = 0;
  for (const Feature* feature : project) fileCount += feature->sourceFiles.Count();
  ThreadPool::shared().parallelForIf(fileCount >= kFewFiles, featureCount, 1, prepare);
  for (int32_t i = 0; i < featureCount; ++i) pairFeature(*project[i], prepared[static_cast<size_t>(i)]);
  if (!project.options.readOnly) readRecords(project);
  return true;
}

// One module of a feature's files as prepareFeature made it: what addFile
// would have made of them had no earlier feature a module of their key.
struct Composer::PreparedModule {
  ModuleSources* sources = nullptr;
  Module* module = nullptr;  // sources's Module, made for the feature after its first file
  bool decided = false;      // pairFeature has looked the key up
  ModuleSources* joined = nullptr;  // the earlier module of the key, when there was one
};

struct Composer::PreparedFeature {
  std::vector<PreparedFile> files;
  std::vector<PreparedModule> modules;
};

void Composer::prepareFeature(Feature& feature, PreparedFeature& out) {
  const Array<String>& paths = feature.sourceFiles;
  out.files.resize(static_cast<size_t>(paths.Count()));
  FolderMemo memo;
  HashMap<int32_t> moduleOfKey;
  for (int32_t j = 0; j < paths.Count(); ++j) {
    PreparedFile& file = out.files[static_cast<size_t>(j)];
    prepareFile(paths[j], file, memo);
    if (file.empty) continue;
    // As addPrepared would do it, on sources of this feature alone.
    bool created = false;
    int32_t& index = moduleOfKey.SlotEntry({file.key.Text(), file.key.Length()}, &created)->value;
    if (created) {
      index = static_cast<int32_t>(out.modules.size());
      out.modules.emplace_back();
      out.modules.back().sources = new ModuleSources(&frontEnd_);
    }
    file.group = index;
    PreparedModule& prepared = out.modules[static_cast<size_t>(index)];
    file.taken = file.record && prepared.sources->adopt(file.record);
    if (created) {
      if (!file.taken) prepared.sources->setSecondName(file.record ? file.record->directory() : file.folder);
      // addUnit makes the Module when the module's first file comes, with
      // the module's name as it is then.
      prepared.module = Module::obtain(prepared.sources, &feature);
    }
  }
}

void Composer::pairFeature(Feature& feature, PreparedFeature& prepared) {
  for (PreparedFile& file : prepared.files) {
    if (file.empty) continue;
    PreparedModule& module = prepared.modules[static_cast<size_t>(file.group)];
    if (!module.decided) {
      module.decided = true;
      ModuleSources*& sources = units_.SlotEntry({file.key.Text(), file.key.Length()})->value;
      if (!sources) {
        sources = module.sources;
        unitList_.Append(sources);
      } else {
        // An earlier feature has a module of this key (the same folder
        // under another name): the files join it one by one, as addFile
        // adds them.
        module.joined = sources;
        module.sources->releaseRecords();
        Module::release(module.module);
        delete module.sources;
        module.sources = nullptr;
        module.module = nullptr;
        for (PreparedFile& other : prepared.files)
          if (other.group == file.group) other.taken = false;
      }
    }
    ModuleSources* sources = module.sources;
    if (module.joined) {
      // The key's module is there: addPrepared joins the file to it.
      sources = addPrepared(file);
    } else if (file.taken) {
      file.record->number();
      accepted_.Append(file.record);
    }
    feature.addUnit(sources);
  }
  prepared.files.clear();
  prepared.modules.clear();
}

ClassGeneration& Composer::generation() {
  if (generation_) return *generation_;
  const RunOptions& o = project_->options;
  WriterOptions writer;
  writer.namespaceName = o.namespaceFor(project_->equationName);
  writer.noline = o.noline;
  ownGeneration_ = std::make_unique<StaticClassGeneration>(writer, &templates_);
  generation_ = ownGeneration_.get();
  return *generation_;
}

bool Composer::run() {
  Project& project = *project_;
  if (project.options.eqonly) return true;
  // -namespace without a value names the namespace after the equation,
  // whose file name need not be a C++ name (a value given is checked
  // where the command line is read).
  String namespaceName = project.options.namespaceFor(project.equationName);
  if (!namespaceName.IsEmpty() && !isNamespaceName(namespaceName)) {
    String text("-namespace without a value takes the equation's name, \"");
    text += namespaceName;
    text += "\", which is not a C++ name: give one with -namespace=<name>";
    LogWriter::reportError(text.Text(), project.equation.path.Text());
    errors_ = true;
    return false;
  }
  // Derivatives found by the folder scans are feature folders too; none of
  // them may be emptied or written over.
  String conflict = project.outputConflict();
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    errors_ = true;
    return false;
  }
  journal_.resume();
  project.outputShape = outputShape(project.options, project.equationName, templates_);
  CompilerRun steps(project, generation());
  steps.setFrontEnd(&frontEnd_);
  steps.setJournal(&journal_);
  steps.setPool(&ThreadPool::shared());
  project.runInputs = runInputs();
  rebuildAll_ = false;
  steps.formClassFiles();
  // A run that died or failed may have left any mix of old and new
  // outputs: everything is made again.
  project.recoveryRun = journal_.unfinishedRunFound();
  project.unfinishedRunStart = project.recoveryRun ? journal_.unfinishedRunStart() : FileTime();
  if (project.recoveryRun) {
    fprintf(Console::out(), "last run did not finish.. rebuilding complete sources\n");
    fflush(Console::out());
    removeTemporaries(project.outputDir);
    rebuildAll_ = true;
  } else {
    FileTime newest = steps.newestOutputTime();
    steps.readRecords();
    rebuildAll_ = decideRebuild(newest);
  }
  project.rebuildAll = rebuildAll_;
  // A full rebuild writes every output again, through the same comparison
  // as any run: what comes out as it was keeps its time. What earlier runs
  // wrote and this one did not is removed at the end.
  if (rebuildAll_) {
    reportOtherFiles();
    journal_.noteWrittenFiles();
  }
  bool ok = steps.parseAll();
  if (ok) {
    steps.transform();
    steps.closeGeneratedFiles();
    if (project.dynamic) steps.composeDynamic();
    // Classes whose last module went leave no stale header behind.
    journal_.setRemoving(true);
    removeOutputsOfVanishedClasses(project);
    journal_.setRemoving(false);
  } else {
    errors_ = true;
  }
  if (rebuildAll_) removeOutputsNotWritten();
  return ok && !errors_;
}

uint64_t Composer::layoutHash() const {
  std::vector<const ComposedClass*> classes;
  for (const auto& entry : project_->classes) classes.push_back(entry.value);
  std::sort(classes.begin(), classes.end(),
            [](const ComposedClass* a, const ComposedClass* b) { return strcmp(a->name.Text(), b->name.Text()) < 0; });
  String text;
  for (const ComposedClass* c : classes) {
    text += "class ";
    text += c->name;
    text += "\n";
    for (const Module* module : c->modules) {
      const ModuleSources* sources = module->sources;
      // By feature and file name, not by path: the same product line in
      // another checkout has the same layout.
      for (const SourceFileRecord* file : {sources ? sources->header() : nullptr, sources ? sources->source() : nullptr}) {
        if (file) {
          text += module->feature ? module->feature->name : String();
          text += "/";
          text += fileNameOf(file->path().Text());
        } else {
          text += "-";
        }
        text += "\n";
      }
    }
  }
  return hashBytes(text.Text(), text.Length());
}

Project::RunInputs Composer::runInputs() const {
  Project::RunInputs inputs;
  uint64_t hash = kHashSeed;
  // The equations composed from the features' ones are read as imports.
  Array<String> files = project_->equationFiles();
  for (const String& path : project_->composedEquationFiles) files.Append(path);
  for (const String& path : files) {
    String text;
    // An equation that cannot be read now differs from any text read.
    if (!readWholeFile(path.Text(), text)) text = String("\n(unreadable)\n");
    uint64_t length = text.Length();
    hash = hashBytes(&length, sizeof length, hash);
    hash = hashBytes(text.Text(), text.Length(), hash);
  }
  inputs.equation = hash;
  String program("vexa " VEXA_VERSION);
  int64_t time[2] = {programTime_.seconds, programTime_.nanoseconds};
  inputs.program = hashBytes(time, sizeof time, hashBytes(program.Text(), program.Length()));
  inputs.templates = templates_.textHash();
  if (project_->dynamic) inputs.layout = layoutHash();
  return inputs;
}

bool Composer::decideRebuild(FileTime newest) {
  Project& project = *project_;
  const char* changed = nullptr;
  // Decided by what the last run recorded, not by times: a full rebuild
  // keeps the times of unchanged outputs, so an equation edited once
  // stays newer than them.
  const Project::RunInputs& now = project.runInputs;
  const Project::RunInputs& was = project.recordedInputs;
  if (!project.inputsRecorded || now.equation != was.equation)
    changed = "equation";
  else if (programTime_.isZero() || now.program != was.program)
    changed = "vexa";
  else if (project.dynamic && now.templates != was.templates)
    // The layers and the product-line code are made from the templates:
    // an edited template changes outputs whose sources did not change.
    changed = "codetemplates";
  else if (now.layout != was.layout)
    changed = "classes";
  if (!changed) return false;
  fprintf(Console::out(), "%s changed after %d.. rebuilding complete sources\n", changed,
          static_cast<int32_t>(newest.seconds));
  fflush(Console::out());
  return true;
}

void Composer::reportOtherFiles() {
  Project& project = *project_;
  int32_t others = countOtherFiles(project.outputDir, journal_.recordedFiles(), keptFiles());
  if (others == 0) return;
  String text;
  text.Format("output directory holds %d file%s that vexa did not write; left in place", others,
              others == 1 ? "" : "s");
  LogWriter::reportWarning(text.Text(), project.outputDir.Text());
}

Array<String> Composer::keptFiles() const {
  // The log of this run stays: it is open, and removing it would throw
  // away everything it records. So do the equations this run composed:
  // they are its outputs, not old ones.
  Array<String> keep = project_->composedEquationFiles;
  keep.Append(LogWriter::logPath());
  return keep;
}

void Composer::removeOutputsNotWritten() {
  Project& project = *project_;
  Array<String> notWritten;
  for (const String& relative : journal_.recordedFiles())
    if (!journal_.written(relative)) notWritten.Append(relative);
  Array<String> left;
  journal_.setRemoving(true);
  removeOldOutputs(project.outputDir, notWritten, keptFiles(), left);
  journal_.setRemoving(false);
  journal_.recordedFilesRemoved();
}

void Composer::start() {
  if (running_) return;
  running_ = true;
  run();
  journal_.finish(!hasErrors());
  running_ = false;
}

String Composer::equationName() const { return project_->equationName; }

}  // namespace vexa
