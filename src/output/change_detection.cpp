// The parse decision, composing, writing and finishing of composed classes.
#include "output/change_detection.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "diagnostics/report_tally.h"
#include "frontend/module_sources.h"
#include "output/class_generation.h"
#include "output/dependency_closure.h"
#include "output/dependency_file.h"
#include "output/module_set.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/folder_status.h"
#include "platform/files.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// The file whose time stands for the module: its header-like file when it
// has one, otherwise its source-like file; null when it has neither.
const SourceFileRecord* datedFile(const Module& module) {
  if (!module.sources) return nullptr;
  if (module.sources->header()) return module.sources->header();
  return module.sources->source();
}

// The modification time of a file at full precision; false when its status
// cannot be read. One status call: this runs for every module of every
// class on every run.
bool modificationTime(const char* path, FileTime& time) {
  struct stat status;
  if (!fileStatus(path, &status)) return false;
  time = FileTime::fromTimespec(status.st_mtim);
  return true;
}

// What the status of one module's dated file said.
struct DatedRead {
  Module::DatedState state = Module::DatedState::kUnread;
  FileTime time;
};

// Feature by feature: the files of one folder follow each other, and the
// folder is walked once for all of them. The features' folders are read on
// the pool, each into its own list; the modules take their times in
// project order afterwards, so that a module listed by two features ends
// as the serial walk would leave it.
void readModuleTimes(Project& project) {
  project.moduleTimesRead = true;
  int32_t featureCount = project.Count();
  std::vector<std::vector<DatedRead>> reads(static_cast<size_t>(featureCount));
  auto readFeature = [&](int32_t i, int32_t) {
    const Feature* feature = project[i];
    std::vector<DatedRead>& out = reads[static_cast<size_t>(i)];
    out.resize(static_cast<size_t>(feature->modules.Count()));
    FolderStatus folders;
    for (int32_t j = 0; j < feature->modules.Count(); ++j) {
      const SourceFileRecord* file = datedFile(*feature->modules[j]);
      DatedRead& read = out[static_cast<size_t>(j)];
      struct stat status;
      if (!file) {
        read.state = Module::DatedState::kUnread;
      } else if (folders.status(file->path().Text(), &status)) {
        read.time = FileTime::fromTimespec(status.st_mtim);
        read.state = Module::DatedState::kRead;
      } else {
        read.state = Module::DatedState::kUnreadable;
      }
    }
  };
  // A few files are read faster than threads are woken (or started).
  constexpr int32_t kFewModules = 256;
  int32_t moduleCount = 0;
  for (const Feature* feature : project) moduleCount += feature->modules.Count();
  ThreadPool::shared().parallelForIf(moduleCount >= kFewModules, featureCount, 1, readFeature);
  for (int32_t i = 0; i < featureCount; ++i) {
    Feature* feature = project[i];
    const std::vector<DatedRead>& in = reads[static_cast<size_t>(i)];
    for (int32_t j = 0; j < feature->modules.Count(); ++j) {
      Module* module = feature->modules[j];
      module->datedState = in[static_cast<size_t>(j)].state;
      module->datedTime = in[static_cast<size_t>(j)].time;
    }
  }
}

// The time of the module's dated file as this run read it; false when it
// cannot be read. A module that joined after the times were read (a mixin
// application) is asked now.
bool datedTime(const Module& module, FileTime& time) {
  if (module.datedState == Module::DatedState::kRead) {
    time = module.datedTime;
    return true;
  }
  if (module.datedState == Module::DatedState::kUnreadable) return false;
  const SourceFileRecord* file = datedFile(module);
  return file && modificationTime(file->path().Text(), time);
}

// The newest modification time of the class's module files; false when
// one of them cannot be read.
bool newestSourceTime(const ComposedClass& composedClass, FileTime& newest) {
  newest = FileTime();
  for (const Module* module : composedClass.modules) {
    if (!datedFile(*module)) continue;
    FileTime time;
    if (!datedTime(*module, time)) return false;
    if (time > newest) newest = time;
  }
  return true;
}

bool isOutOfDate(Project& project, ComposedClass& composedClass, FileTime outputTime) {
  if (outputTime.isZero()) return true;
  if (!project.moduleTimesRead) readModuleTimes(project);
  FileTime newest;
  if (!newestSourceTime(composedClass, newest)) return true;
  if (newest <= outputTime) return false;
  // Newer than the output, but perhaps only touched: the class was then
  // composed from files of these times, came out unchanged and kept its
  // older output time, and its record says up to which time that holds.
  const FileTime& composedFrom = composedClass.record.sourcesTime;
  return composedFrom.isZero() || newest > composedFrom;
}

FileTime readOutputTime(ClassGeneration& generation, ComposedClass& composedClass) {
  String header = generation.headerPath(composedClass);
  if (header.IsEmpty()) return FileTime(1);
  // Anything but a file in the header's place (a folder) is no output.
  struct stat status;
  if (!fileStatus(header.Text(), &status) || !S_ISREG(status.st_mode)) return FileTime();
  return FileTime::fromTimespec(status.st_mtim);
}

// After an unchanged output got its old time back: when that time is older
// than the module files (touched, not changed), the record keeps their
// newest time, so that the next run does not compose the class again for
// the same files.
void recordSourcesTime(ComposedClass& composedClass, ClassGeneration& generation) {
  if (composedClass.marks.notWritten || composedClass.record.basePath.IsEmpty()) return;
  FileTime output = readOutputTime(generation, composedClass);
  FileTime newest;
  if (output.isZero() || !newestSourceTime(composedClass, newest) || newest <= output) return;
  composedClass.record.sourcesTime = newest;
  writeDependencies(composedClass);
}

// The output time for the parse decision: the one read last (the rebuild
// decision reads every class's just before; nothing of this run has
// written an output since, and what a full rebuild removes does not
// matter, as it parses everything), else read now. Taken once.
FileTime decisionOutputTime(ClassGeneration& generation, ComposedClass& composedClass) {
  if (!composedClass.record.outputTimeKept) return readOutputTime(generation, composedClass);
  composedClass.record.outputTimeKept = false;
  return composedClass.record.outputTimeRead;
}

const char* firstModulePath(const ComposedClass& composedClass) {
  if (composedClass.modules.IsEmpty()) return nullptr;
  const SourceFileRecord* file = datedFile(*composedClass.modules[0]);
  return file ? file->path().Text() : nullptr;
}

}  // namespace

void forgetModuleTimes(Project& project) {
  project.moduleTimesRead = false;
  for (Feature* feature : project)
    for (Module* module : feature->modules) module->datedState = Module::DatedState::kUnread;
}

FileTime classOutputTime(ClassGeneration& generation, ComposedClass& composedClass) {
  FileTime time = readOutputTime(generation, composedClass);
  composedClass.record.outputTimeRead = time;
  composedClass.record.outputTimeKept = true;
  return time;
}

bool needsComposing(Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (!needsParsing(project, composedClass, generation)) return true;
  return markForComposing(composedClass, generation);
}

bool needsParsing(Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (composedClass.marks.marked) return false;
  FileTime outputTime = decisionOutputTime(generation, composedClass);
  // A module file deleted, renamed or added leaves every remaining source
  // older than the output, but not its folder: then the header's record
  // of its modules tells. Read only when some feature folder is newer.
  return isOutOfDate(project, composedClass, outputTime) || project.rebuildAll ||
         (project.featureFoldersTime >= outputTime &&
          moduleSetChanged(generation.headerPath(composedClass), composedClass));
}

bool markForComposing(ComposedClass& composedClass, ClassGeneration& generation) {
  if (composedClass.marks.marked) return true;
  // By index: a mixin application joins the modules while they are parsed.
  for (int32_t i = 0; i < composedClass.modules.Count(); ++i)
    if (!generation.parseModule(*composedClass.modules[i])) return false;
  generation.linkFunctions(composedClass);
  composedClass.marks.marked = true;
  return true;
}

StepResult composeClass(ComposedClass& composedClass, ClassGeneration& generation) {
  if (!composedClass.marks.marked) return StepResult();
  if (generation.firstModuleIsRefinement(composedClass)) {
    LogWriter::reportWarning("first module in hierarchy is refinement", firstModulePath(composedClass));
    return StepResult();
  }
  ReportTally tally;
  generation.composeModules(composedClass);
  return StepResult{true, tally.errors()};
}

void noteComposed(Project& project, ComposedClass& composedClass, const StepResult& composed) {
  if (!composed.ran) return;
  composedClass.marks.composed = true;
  if (composed.failed()) composedClass.marks.failed = true;
  ++project.generatedCount;
}

void composeIfMarked(Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  noteComposed(project, composedClass, composeClass(composedClass, generation));
}

void clearRecord(ComposedClass& composedClass) {
  composedClass.record.sourcesTime = FileTime();
  composedClass.record.declNames.Clear();
  composedClass.record.implNames.Clear();
  composedClass.record.closure.Clear();
  composedClass.record.closureDone = false;
}

void noteWritten(Project& project, ComposedClass& composedClass, const StepResult& written) {
  if (!written.ran) return;
  if (written.failed()) composedClass.marks.failed = true;
  // A class with an error keeps the record of its last good run: the
  // record is what says its outputs are whole. It is not counted as
  // generated either.
  if (composedClass.marks.failed || !writeDependencies(composedClass)) {
    composedClass.marks.failed = true;
    --project.generatedCount;
  }
}

void finishClass(Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (composedClass.marks.composed) {
    // Each class file on its own: of a class split over binding units, a
    // layer that did not change keeps its time although another one did.
    // A source keeps its time only with its header's.
    int32_t count = generation.classFileCount(composedClass);
    Array<GeneratedOutput*> unchanged;
    GeneratedOutput* interface = generation.interfaceFile(composedClass);
    if (interface && !interface->changed()) unchanged.Append(interface);
    for (int32_t i = 0; i < count; ++i) {
      GeneratedOutput* header = generation.headerFile(composedClass, i);
      if (!header || header->changed()) continue;
      unchanged.Append(header);
      GeneratedOutput* source = generation.sourceFile(composedClass, i);
      if (source && !source->changed()) unchanged.Append(source);
    }
    // After a run that did not finish, nothing counts as unchanged: what
    // that run wrote may be newer than what the user's build compiled.
    if (count == 0 || !generation.headerFile(composedClass, 0) || unchanged.IsEmpty() || project.recoveryRun ||
        dependenciesChanged(project, composedClass, generation))
      return;
    for (GeneratedOutput* file : unchanged) {
      LogWriter::reportInfo("no changes found", file->path().Text());
      file->restoreTime();
    }
    recordSourcesTime(composedClass, generation);
    return;
  }
  if (dependenciesChanged(project, composedClass, generation) && touch(composedClass)) ++project.dependentCount;
}

bool touch(const ComposedClass& composedClass) {
  fprintf(Console::out(), "touch-dep: %s (%s)\n", composedClass.record.basePath.Text(), composedClass.name.Text());
  if (composedClass.record.basePath.IsEmpty()) return true;
  String source = composedClass.record.basePath;
  source += ".cpp";
  // Only an existing file: touching must never create one.
  struct stat status;
  if (lstat(source.Text(), &status) != 0) return true;
  errno = 0;
  if (setWriteTimeToNow(source.Text())) return true;
  LogWriter::reportError(failureText("could not set the time of file", errno ? errno : EIO).Text(), source.Text());
  return false;
}

}  // namespace vexa
