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

// The classes of one group of parseInGroups, for each thread of the pool:
// enough to keep the threads busy between the group's steps, few enough
// that their tokens are a small part of those of a big product line.
constexpr int32_t kClassesPerGroupAndThread = 3;

// Fewer classes than this are linked, composed and written in their turn:
// not worth waking threads.
constexpr int32_t kFewClasses = 4;

// The classes that pass `wanted`, in map order, for work on the thread
// pool; none when one thread runs, for a product with dynamic features,
// when the generation cannot do the work apart, or when a class is split
// over binding units (its composition hands factory methods and uses to
// others, and it writes a delegation interface: then every class takes its
// turn), or for a few classes.
template <typename Wanted>
Array<ComposedClass*> classesForThePool(Project& project, ClassGeneration& generation, bool apart, Wanted wanted) {
  Array<ComposedClass*> classes;
  if (ThreadPool::shared().threadCount() < 2 || project.dynamic || !apart) return classes;
  for (auto& entry : project.classes)
    if (generation.classFileCount(*entry.value) != 1) return classes;
  for (auto& entry : project.classes)
    if (wanted(*entry.value, generation)) classes.Append(entry.value);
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
  ahead_.clear();
  aheadIndex_.Clear();
  Array<ComposedClass*> toParse = classesToParse();
  if (parsesInGroups(toParse)) return parseInGroups(toParse);
  if (frontEnd_) parseAhead(*frontEnd_, withLayeredClasses(toParse));
  // The decision was taken for every class above: parsing one class
  // changes no other's.
  if (!linksApart(toParse)) {
    for (ComposedClass* c : toParse)
      if (!markForComposing(*c, generation_)) return false;
    return markLayeredClasses();
  }
  Array<ComposedClass*> parsed;
  return parseAndLink(toParse, parsed) && markLayeredClasses();
}

bool CompilerRun::parseAndLink(const Array<ComposedClass*>& classes, Array<ComposedClass*>& parsed) {
  // As markForComposing class by class, with the linking of each class's
  // own modules done apart on the pool: it reads and sets nothing that
  // the parsing of a later class or another class's linking touches.
  bool ok = true;
  for (ComposedClass* c : classes) {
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
  return ok;
}

bool CompilerRun::parsesInGroups(const Array<ComposedClass*>& toParse) {
  // A few groups at least; else the classes are parsed all at once.
  constexpr int32_t kFewGroups = 2;
  int32_t threads = ThreadPool::shared().threadCount();
  return frontEnd_ && linksApart(toParse) && generation_.composesClassesApart() &&
         generation_.writesClassesApart() && toParse.Count() >= kFewGroups * kClassesPerGroupAndThread * threads &&
         generation_.planWriteAhead(project_, toParse);
}

bool CompilerRun::parseInGroups(const Array<ComposedClass*>& toParse) {
  // As the parsing of all classes at once below, group by group in map
  // order: the linking of a class reads nothing a later class's parsing
  // sets, and composing and writing it ahead print only into its records
  // and write nothing yet; a parse error still stops the run before any
  // file is written. The files of the next group are parsed ahead in the
  // loop that composes and writes this one.
  const int32_t groupSize = kClassesPerGroupAndThread * ThreadPool::shared().threadCount();
  auto groupAt = [&](int32_t from) {
    Array<ComposedClass*> group;
    for (int32_t i = from; i < toParse.Count() && i < from + groupSize; ++i) group.Append(toParse[i]);
    return group;
  };
  Array<ComposedClass*> group = groupAt(0);
  parseAhead(*frontEnd_, group);
  bool ok = true;
  for (int32_t from = 0; ok && from < toParse.Count(); from += groupSize) {
    Array<ComposedClass*> parsed;
    ok = parseAndLink(group, parsed);
    if (!ok) break;
    group = groupAt(from + groupSize);
    ParseAheadWork next(*frontEnd_, group);
    composeAndWriteAhead(parsed, next);
  }
  if (!ok) generation_.forgetWrittenAhead();  // nothing of this run is written
  return ok && markLayeredClasses();
}

void CompilerRun::composeAndWriteAhead(const Array<ComposedClass*>& parsed, ParseAheadWork& next) {
  // The classes composeClasses would compose ahead.
  Array<ComposedClass*> classes;
  for (ComposedClass* c : parsed)
    if (!generation_.firstModuleIsRefinement(*c)) classes.Append(c);
  size_t first = ahead_.size();
  ahead_.resize(first + static_cast<size_t>(classes.Count()));
  for (int32_t i = 0; i < classes.Count(); ++i) aheadIndex_.Slot(classes[i]) = static_cast<int32_t>(first) + i + 1;
  // Each class written right after its composition, on the same thread;
  // one whose composition reported something is written in its turn.
  // (The classes of this group count as not composed yet while they are
  // written: a class that includes one of them waits for its turn.) The
  // modules of the next group, which nothing here reads, are parsed
  // after them in the same loop.
  int32_t count = classes.Count();
  ThreadPool::shared().parallelFor(count + next.count(), 1, [&](int32_t i, int32_t thread) {
    if (i >= count) {
      next.run(i - count, thread);
      return;
    }
    AheadClass& a = ahead_[first + static_cast<size_t>(i)];
    {
      ConsoleRecorder recorder(a.composed);
      generation_.composeModules(*classes[i]);
    }
    if (!a.composed.isEmpty()) return;
    ConsoleRecorder recorder(a.written);
    a.writtenAhead = generation_.writeAhead(*classes[i]);
  });
  for (ComposedClass* c : classes) generation_.composedAhead(*c);
}

const CompilerRun::AheadClass* CompilerRun::aheadOf(ComposedClass& c) {
  const int32_t* index = aheadIndex_.Find(&c);
  return index && *index > 0 ? &ahead_[static_cast<size_t>(*index - 1)] : nullptr;
}

bool CompilerRun::linksApart(const Array<ComposedClass*>& toParse) {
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
    if (aheadOf(*ahead[i])) return;  // composed while the classes were parsed
    ConsoleRecorder recorder(printed[static_cast<size_t>(i)]);
    generation_.composeModules(*ahead[i]);
  });
  // In map order: a class composed ahead reports now what its composition
  // printed and counts as composeIfMarked counts it; an error among its
  // reports marks it failed, as there.
  int32_t next = 0;
  for (auto& entry : project_.classes) {
    ComposedClass& c = *entry.value;
    const AheadClass* a = aheadOf(c);
    const ConsoleRecord* record = a ? &a->composed : nullptr;
    if (next < ahead.Count() && ahead[next] == &c) {
      if (!record) record = &printed[static_cast<size_t>(next)];
      ++next;
    }
    if (!record) {
      composeIfMarked(project_, c, generation_);
      continue;
    }
    int32_t errorsBefore = LogWriter::errorCount();
    record->replay();
    noteComposed(project_, c, errorsBefore);
  }
}

void CompilerRun::writeComposedClasses() {
  Array<ComposedClass*> classes = classesToWriteApart();
  if (classes.IsEmpty()) {
    for (auto& entry : project_.classes) {
      ComposedClass& c = *entry.value;
      const AheadClass* a = aheadOf(c);
      if (!a || !a->writtenAhead) {
        writeComposedClass(project_, c, generation_);
        continue;
      }
      // As writeComposedClass, with what the writing ahead printed first.
      if (!c.marks.composed || c.marks.notWritten) continue;
      clearRecord(c);
      int32_t errorsBefore = LogWriter::errorCount();
      a->written.replay();
      generation_.writeClassFiles(c);
      noteWritten(project_, c, errorsBefore);
    }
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
    // A class written ahead printed its texts then, and reported there
    // what it reports here before its files are written.
    if (const AheadClass* a = aheadOf(c)) a->written.replay();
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
