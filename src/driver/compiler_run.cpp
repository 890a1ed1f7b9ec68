// CompilerRun: parsing, transforming and the counts of one run.
#include "driver/compiler_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "core/hash_map.h"
#include "core/string.h"
#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "driver/output_journal.h"
#include "driver/parse_ahead.h"
#include "output/change_detection.h"
#include "output/class_generation.h"
#include "output/dependency_file.h"
#include "output/module_set.h"
#include "output/non_source_files.h"
#include "platform/console.h"
#include "platform/file_changes.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "project/appended_file.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

namespace {

// The classes that pass `wanted`, in map order, for work on the thread
// pool; none when one thread runs, for a product with dynamic features,
// when the generation cannot do the work apart, or when a class is split
// over binding units (its composition hands factory methods and uses to
// others, and it writes a delegation interface: then every class takes its
// turn). A few classes are done in their turn too: not worth waking threads.
template <typename Wanted>
Array<ComposedClass*> classesForThePool(Project& project, ClassGeneration& generation, bool apart, Wanted wanted) {
  Array<ComposedClass*> classes;
  if (ThreadPool::shared().threadCount() < 2 || project.dynamic || !apart) return classes;
  for (auto& entry : project.classes)
    if (generation.classFileCount(*entry.value) != 1) return classes;
  for (auto& entry : project.classes)
    if (wanted(*entry.value, generation)) classes.Append(entry.value);
  constexpr int32_t kFewClasses = 4;
  if (classes.Count() < kFewClasses) classes.Clear();
  return classes;
}

void status(const char* text) {
  fputs(text, Console::out());
  fflush(Console::out());
}

}  // namespace

void CompilerRun::formClassFiles() {
  for (auto& entry : project_.classes) generation_.formClassFiles(*entry.value);
}

FileTime CompilerRun::newestOutputTime() {
  FileTime newest;
  for (auto& entry : project_.classes) {
    FileTime time = classOutputTime(generation_, *entry.value);
    if (time > newest) newest = time;
  }
  return newest;
}

bool CompilerRun::parseAll() {
  project_.knownNames.Slot(String("PlCreate")) = true;
  project_.usedNames.Clear();  // filled again by the modules parsed now
  project_.generatedCount = 0;
  project_.dependentCount = 0;
  project_.featureFoldersTime = newestFeatureFolderTime(project_);
  forgetModuleTimes(project_);
  status("parsing..\n");
  Array<ComposedClass*> toParse = classesToParse();
  if (frontEnd_) parseAhead(*frontEnd_, withLayeredClasses(toParse));
  // The decision was taken for every class above: parsing one class
  // changes no other's.
  if (!linksApart(toParse)) {
    for (ComposedClass* c : toParse)
      if (!markForComposing(*c, generation_)) return false;
    return markLayeredClasses();
  }
  // As markForComposing class by class, with the linking of each class's
  // own modules done apart on the pool: it reads and sets nothing that
  // the parsing of a later class or another class's linking touches.
  Array<ComposedClass*> parsed;
  bool ok = true;
  for (ComposedClass* c : toParse) {
    if (c->marks.marked) continue;
    if (!parseModules(*c)) {
      ok = false;
      break;
    }
    parsed.Append(c);
  }
  ThreadPool::shared().parallelFor(parsed.Count(), 1,
                                   [&](int32_t i, int32_t) { generation_.linkOwnFunctions(*parsed[i]); });
  // The uses enter other classes' maps: in map order.
  for (ComposedClass* c : parsed) {
    generation_.linkUses(*c);
    c->marks.marked = true;
  }
  return ok && markLayeredClasses();
}

bool CompilerRun::linksApart(const Array<ComposedClass*>& toParse) {
  constexpr int32_t kFewClasses = 4;
  return generation_.linksClassesApart() && ThreadPool::shared().threadCount() >= 2 &&
         toParse.Count() >= kFewClasses;
}

bool CompilerRun::parseModules(ComposedClass& c) {
  // By index: a mixin application joins the modules while they are parsed.
  for (int32_t i = 0; i < c.modules.Count(); ++i)
    if (!generation_.parseModule(*c.modules[i])) return false;
  return true;
}

Array<ComposedClass*> CompilerRun::classesToParse() {
  Array<ComposedClass*> classes;
  for (auto& entry : project_.classes)
    if (needsParsing(project_, *entry.value, generation_)) classes.Append(entry.value);
  return classes;
}

Array<ComposedClass*> CompilerRun::withLayeredClasses(const Array<ComposedClass*>& toParse) {
  auto layered = [this](ComposedClass& c) { return generation_.classFileCount(c) > 1; };
  Array<ComposedClass*> all = toParse;
  bool any = false;
  for (ComposedClass* c : toParse)
    if (layered(*c)) any = true;
  if (!any) return all;
  AddressMap<bool> listed;
  for (ComposedClass* c : toParse) listed.Slot(c) = true;
  for (auto& entry : project_.classes)
    if (layered(*entry.value) && !entry.value->marks.marked && !listed.Contains(entry.value)) all.Append(entry.value);
  return all;
}

bool CompilerRun::markLayeredClasses() {
  auto layered = [this](ComposedClass& c) { return generation_.classFileCount(c) > 1; };
  bool any = false;
  for (auto& entry : project_.classes)
    if (entry.value->marks.marked && layered(*entry.value)) any = true;
  if (!any) return true;
  for (auto& entry : project_.classes)
    if (layered(*entry.value) && !markForComposing(*entry.value, generation_)) return false;
  return true;
}

void CompilerRun::transform() {
  makeFolders(project_.outputDir.Text());
  status("transforming..\n");
  composeClasses();
  for (auto& entry : project_.classes) generation_.decideProductLine(*entry.value);
  generation_.printStatistics(project_);
  for (auto& entry : project_.classes) generation_.buildProductLineMembers(*entry.value);
  writeComposedClasses();
  copyAndAppendFiles();
  for (auto& entry : project_.classes) finishClass(project_, *entry.value, generation_);
  String line;
  line.Format("%d files generated (%d + %d dependent)\n", project_.generatedCount + project_.dependentCount,
              project_.generatedCount, project_.dependentCount);
  status(line.Text());
}

void CompilerRun::composeClasses() {
  Array<ComposedClass*> ahead = classesToComposeAhead();
  std::vector<ConsoleRecord> printed(static_cast<size_t>(ahead.Count()));
  ThreadPool::shared().parallelFor(ahead.Count(), 1, [&](int32_t i, int32_t) {
    ConsoleRecorder recorder(printed[static_cast<size_t>(i)]);
    generation_.composeModules(*ahead[i]);
  });
  // In map order: a class composed ahead reports now what its composition
  // printed and counts as composeIfMarked counts it; an error among its
  // reports marks it failed, as there.
  int32_t next = 0;
  for (auto& entry : project_.classes) {
    ComposedClass& c = *entry.value;
    if (next < ahead.Count() && ahead[next] == &c) {
      int32_t errorsBefore = LogWriter::errorCount();
      printed[static_cast<size_t>(next++)].replay();
      noteComposed(project_, c, errorsBefore);
      continue;
    }
    composeIfMarked(project_, c, generation_);
  }
}

void CompilerRun::writeComposedClasses() {
  Array<ComposedClass*> classes = classesToWriteApart();
  if (classes.IsEmpty()) {
    for (auto& entry : project_.classes) writeComposedClass(project_, *entry.value, generation_);
    return;
  }
  generation_.layOutClassFiles(classes);
  // In map order, as writeComposedClass begins each class: its record is
  // emptied, its include sets are completed (they look at which classes
  // are written already) and its files are named.
  for (ComposedClass* c : classes) {
    clearRecord(*c);
    generation_.beginClassFiles(*c);
  }
  // The texts, each class's on one thread, keeping what it reports; the
  // files of the first of them written there as well, once the journal
  // knows them, and their texts let go.
  // A class not printed here is printed by endClassFiles.
  int32_t committing = classesToCommitApart(classes);
  std::vector<ConsoleRecord> printed(static_cast<size_t>(classes.Count()));
  ThreadPool::shared().parallelFor(classes.Count(), 1, [&](int32_t i, int32_t) {
    ConsoleRecorder recorder(printed[static_cast<size_t>(i)]);
    if (generation_.printClassFiles(*classes[i]) && i < committing) generation_.commitClassFiles(*classes[i]);
  });
  // In map order again: what was reported, then the files and the record
  // written, and counted, as writeComposedClass does.
  for (int32_t i = 0; i < classes.Count(); ++i) {
    ComposedClass& c = *classes[i];
    int32_t errorsBefore = LogWriter::errorCount();
    printed[static_cast<size_t>(i)].replay();
    generation_.endClassFiles(c);
    noteWritten(project_, c, errorsBefore);
  }
}

Array<ComposedClass*> CompilerRun::classesToWriteApart() {
  return classesForThePool(project_, generation_, generation_.writesClassesApart(),
                           [](ComposedClass& c, ClassGeneration&) { return c.marks.composed && !c.marks.notWritten; });
}

int32_t CompilerRun::classesToCommitApart(const Array<ComposedClass*>& classes) {
  if (fileChangesCounted()) return 0;
  bool journal = journal_ && journal_->isOpen();
  for (int32_t i = 0; i < classes.Count(); ++i) {
    ComposedClass& c = *classes[i];
    Array<String> files;
    generation_.plannedFiles(c, files);
    if (files.IsEmpty()) return i;  // not printed apart: written in its turn
    if (!journal) continue;
    for (const String& file : files)
      if (!mayReplaceFile(file.Text())) return i;
    for (const String& file : files)
      if (!journal_->announce(file.Text())) return i;
    // The record is changed when it has a text, or when a record of an
    // earlier run is there to remove. (A class that ends the row here has
    // its files noted already, as their first change would have.)
    if (!c.record.basePath.IsEmpty()) {
      String record = c.record.basePath;
      record += ".dep";
      struct stat status;
      bool changed = !dependencyText(c).IsEmpty() || lstat(record.Text(), &status) == 0;
      if (changed && !journal_->recordsAlready(record.Text())) return i;
    }
  }
  return classes.Count();
}

Array<ComposedClass*> CompilerRun::classesToComposeAhead() {
  return classesForThePool(project_, generation_, generation_.composesClassesApart(),
                           [](ComposedClass& c, ClassGeneration& generation) {
                             return c.marks.marked && !generation.firstModuleIsRefinement(c);
                           });
}

void CompilerRun::copyAndAppendFiles() {
  for (Feature* feature : project_) vexa::copyAndAppendFiles(project_, *feature);
  int32_t appended = 0;
  int32_t changed = 0;
  // A file that could not be written (reported) is not counted.
  for (auto& entry : project_.outputFiles) {
    bool isChanged = entry.value->isChanged();
    if (!entry.value->close()) continue;
    ++appended;
    if (isChanged) ++changed;
  }
  String line;
  line.Format("%d files appended (%d changed)\n", appended, changed);
  status(line.Text());
  project_.closeOutputFiles();
}

void CompilerRun::closeGeneratedFiles() { generation_.closeGeneratedFiles(); }

void CompilerRun::composeDynamic() { generation_.composeDynamic(project_); }

void appendEquationFiles(Project& project) {
  for (Feature* feature : project)
    for (const String& file : feature->equationFiles) appendFile(project, *feature, file);
}

}  // namespace vexa
