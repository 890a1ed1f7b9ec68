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
#include "output/source_stamps.h"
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

FileTime readOutputTime(ClassGeneration& generation, ComposedClass& composedClass) {
  String header = generation.headerPath(composedClass);
  if (header.IsEmpty()) return FileTime(1);
  // Anything but a file in the header's place (a folder, a link) is no
  // output: the class is made, and writing it finds what stands there.
  struct stat status;
  if (lstat(header.Text(), &status) != 0 || !S_ISREG(status.st_mode)) return FileTime();
  return FileTime::fromTimespec(status.st_mtim);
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
  const ModuleSources* sources = composedClass.modules[0]->sources;
  if (!sources) return nullptr;
  const SourceFileRecord* file = sources->header() ? sources->header() : sources->source();
  return file ? file->path().Text() : nullptr;
}

// A class file that has no code for its source any more (its out-of-class
// definitions moved into the class) leaves no source of an earlier run:
// the user's build would compile it still.
void removeStaleSources(ComposedClass& composedClass, ClassGeneration& generation) {
  int32_t count = generation.classFileCount(composedClass);
  for (int32_t i = 0; i < count; ++i) {
    GeneratedOutput* header = generation.headerFile(composedClass, i);
    if (!header || generation.sourceFile(composedClass, i)) continue;
    const String& headerPath = header->path();
    if (!headerPath.EndsWith(".h")) continue;
    String source = headerPath.Left(headerPath.Length() - 2);
    source += ".cpp";
    removeGeneratedSource(source, composedClass.name);
  }
}

}  // namespace

void forgetModuleTimes(Project& project) {
  project.moduleTimesRead = false;
  for (Feature* feature : project)
    for (Module* module : feature->modules) module->filesRead = false;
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
  // The record decides by the files' bytes (sourcesChanged also takes the
  // files as found, for the record written after composing); a missing
  // output, a full rebuild or a module set that the header's marks say
  // differs (read only when some feature folder is newer) parse as well.
  bool changed = sourcesChanged(project, composedClass);
  return changed || outputTime.isZero() || project.rebuildAll || usesChangedClassName(project, composedClass) ||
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
    composedClass.marks.notIntroduced = true;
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
  if (!composedClass.marks.failed) recordFoundSources(project, composedClass);
  if (composedClass.marks.failed || !writeDependencies(composedClass)) {
    composedClass.marks.failed = true;
    --project.generatedCount;
  }
}

void finishClass(Project& project, ComposedClass& composedClass, ClassGeneration& generation) {
  if (composedClass.marks.composed && !composedClass.marks.failed) removeStaleSources(composedClass, generation);
  if (composedClass.marks.composed) {
    // Each class file on its own: of a class split over binding units, a
    // layer that did not change keeps its time although another one did.
    // A source keeps its time only with its header's.
    int32_t count = generation.classFileCount(composedClass);
    Array<GeneratedOutput*> unchanged;
    GeneratedOutput* interface = generation.interfaceFile(composedClass);
    if (interface && !outputChanged(project, *interface)) unchanged.Append(interface);
    for (int32_t i = 0; i < count; ++i) {
      GeneratedOutput* header = generation.headerFile(composedClass, i);
      if (!header || outputChanged(project, *header)) continue;
      unchanged.Append(header);
      GeneratedOutput* source = generation.sourceFile(composedClass, i);
      if (source && !outputChanged(project, *source)) unchanged.Append(source);
    }
    // After a run that did not finish, what it wrote counts as changed;
    // what is older than that run keeps its time.
    if (count == 0 || !generation.headerFile(composedClass, 0) || unchanged.IsEmpty() ||
        dependenciesChanged(project, composedClass, generation))
      return;
    for (GeneratedOutput* file : unchanged) {
      LogWriter::reportInfo("no changes found", file->path().Text());
      file->restoreTime();
    }
    return;
  }
  // Files touched without a change: the record takes their new times, so
  // that the next run need not hash them again.
  if (composedClass.record.restamp && !composedClass.record.basePath.IsEmpty() && !composedClass.marks.failed) {
    composedClass.record.sources = composedClass.record.found;
    composedClass.record.restamp = false;
    project.sourceRecordsChanged = true;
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
