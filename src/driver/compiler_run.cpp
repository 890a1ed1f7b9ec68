// CompilerRun: the facts of a run, its plan executed, and the counts.
#include "driver/compiler_run.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/hash_map.h"
#include "core/out_of_memory.h"
#include "core/string.h"
#include "core/thread_pool.h"
#include "codegen/layer_creation_use.h"
#include "diagnostics/report_tally.h"
#include "driver/output_journal.h"
#include "driver/parse_ahead.h"
#include "output/change_detection.h"
#include "output/class_generation.h"
#include "output/dependency_file.h"
#include "output/module_set.h"
#include "output/non_source_files.h"
#include "output/source_records.h"
#include "output/source_stamps.h"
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

void status(const char* text) {
  fputs(text, Console::out());
  fflush(Console::out());
}

}  // namespace

CompilerRun::CompilerRun(Project& project, ClassGeneration& generation)
    : project_(project), generation_(generation) {}

CompilerRun::~CompilerRun() = default;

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

void CompilerRun::readRecords() {
  readSourceRecords(project_);
  recordsRead_ = true;
}

PlanProduct CompilerRun::productFacts() {
  PlanProduct product;
  product.dynamic = project_.dynamic;
  product.parsesAhead = frontEnd_ != nullptr;
  product.apart = generation_.apartWork();
  product.threads = pool_->threadCount();
  return product;
}

std::vector<PlanClass> CompilerRun::classFacts() {
  std::vector<PlanClass> facts(static_cast<size_t>(classes_.Count()));
  for (int32_t i = 0; i < classes_.Count(); ++i) {
    ComposedClass& c = *classes_[i];
    PlanClass& f = facts[static_cast<size_t>(i)];
    f.layered = generation_.classFileCount(c) > 1;
    f.marked = c.marks.marked;
    f.introduced = c.marks.marked && !generation_.firstModuleIsRefinement(c);
    f.composedAhead = work_[static_cast<size_t>(i)].composedOnPool;
  }
  return facts;
}

bool CompilerRun::parseAll() {
  if (!pool_) pool_ = &ThreadPool::shared();
  for (const char* name : kLayerCreationNames) project_.knownNames.Slot(String(name)) = true;
  project_.usedNames.Clear();  // filled again by the modules parsed now
  project_.generatedCount = 0;
  project_.dependentCount = 0;
  project_.featureFoldersTime = newestFeatureFolderTime(project_);
  forgetModuleTimes(project_);
  if (!recordsRead_) readSourceRecords(project_);
  recordsRead_ = false;
  status("parsing..\n");
  classes_.Clear();
  for (auto& entry : project_.classes) classes_.Append(entry.value);
  work_.clear();
  work_.resize(static_cast<size_t>(classes_.Count()));
  pending_.assign(static_cast<size_t>(classes_.Count()), false);
  indexOf_.Clear();
  for (int32_t i = 0; i < classes_.Count(); ++i) indexOf_.Slot(classes_[i]) = i;
  // The parse decision for every class first: parsing one class changes
  // no other's.
  std::vector<PlanClass> facts = classFacts();
  size_t parseCount = 0;
  for (int32_t i = 0; i < classes_.Count(); ++i) {
    bool toParse = needsParsing(project_, *classes_[i], generation_);
    // A header in the class's place that vexa did not write is never
    // taken as up to date: the class is made, and writing it reports the
    // file and leaves it untouched.
    // (Its output time was read without following a link, so a link
    // there has none and the class is made already.)
    if (!toParse && journal_) {
      String header = generation_.headerPath(*classes_[i]);
      toParse = !journal_->recorded(header.Text()) && !journal_->checkOwned(header.Text(), false);
    }
    if ((facts[static_cast<size_t>(i)].toParse = toParse)) ++parseCount;
  }
  // Whether the generation may write ahead, and where each class's files
  // go, are asked only for a product big enough for groups.
  PlanProduct product = productFacts();
  PlanProduct ahead = product;
  ahead.writesAhead = true;
  product.writesAhead = parsesInGroups(ahead, parseCount) && generation_.writesAhead(project_);
  if (product.writesAhead)
    for (int32_t i = 0; i < classes_.Count(); ++i) {
      Array<String> paths;
      generation_.outputPaths(*classes_[i], paths);
      for (const String& path : paths) facts[static_cast<size_t>(i)].outputs.emplace_back(path.Text(), path.Length());
    }
  if (execute(planParsing(product, facts))) return true;
  dropWritings();  // nothing of this run is written
  return false;
}

void CompilerRun::transform() {
  execute(planTransform(productFacts(), classFacts()));
  // What each class was made from, for the next run's parse decision.
  writeSourceRecords(project_);
}

bool CompilerRun::execute(const RunPlan& plan) {
  for (const PlanStage& stage : plan.stages) {
    if (stage.onPool) {
      runOnPool(stage);
      continue;
    }
    for (const PlanWork& work : stage.work)
      if (!runInTurn(work.step, work.classes)) return false;
  }
  return true;
}

void CompilerRun::runOnPool(const PlanStage& stage) {
  // Every class of every work item in one loop; the parsing ahead of a
  // work item goes module by module, made ready on this thread first.
  struct Segment {
    const PlanWork* work;
    std::unique_ptr<ParseAheadWork> parse;
    int32_t count;
  };
  std::vector<Segment> segments;
  int32_t total = 0;
  for (const PlanWork& work : stage.work) {
    Segment segment{&work, nullptr, static_cast<int32_t>(work.classes.size())};
    if (work.step == ClassStep::kParseAhead) {
      Array<ComposedClass*> classes;
      for (int32_t i : work.classes) classes.Append(classes_[i]);
      segment.parse = std::make_unique<ParseAheadWork>(*frontEnd_, classes, *pool_);
      segment.count = segment.parse->count();
    }
    total += segment.count;
    segments.push_back(std::move(segment));
  }
  pool_->parallelFor(total, 1, [&](int32_t i, int32_t thread) {
    for (Segment& segment : segments) {
      if (i >= segment.count) {
        i -= segment.count;
        continue;
      }
      if (segment.parse)
        segment.parse->run(i, thread);
      else
        runOne(segment.work->step, segment.work->classes[static_cast<size_t>(i)]);
      return;
    }
  });
}

bool CompilerRun::writesAheadNow(ComposedClass& c) {
  Array<ComposedClass*> included;
  Array<ComposedClass*> bodyUses;
  generation_.textDependencies(c, included, bodyUses);
  auto indices = [this](const Array<ComposedClass*>& classes) {
    std::vector<int32_t> out;
    for (ComposedClass* other : classes)
      if (const int32_t* i = indexOf_.Find(other)) out.push_back(*i);
    return out;
  };
  return vexa::writesAheadNow(indices(included), indices(bodyUses), pending_);
}

bool CompilerRun::toWrite(const ComposedClass& c) const { return c.marks.composed && !c.marks.notWritten; }

void CompilerRun::runOne(ClassStep step, int32_t index) {
  // Work on the pool touches only what belongs to its class, and prints
  // into the class's records only.
  ComposedClass& c = *classes_[index];
  ClassWork& work = work_[static_cast<size_t>(index)];
  MemoryTask task("composing", c.name.Text());
  switch (step) {
    case ClassStep::kLinkOwn:
      if (work.parsedNow) generation_.linkOwnFunctions(c);
      return;
    case ClassStep::kCompose:
    case ClassStep::kComposeAndWriteAhead: {
      if (!c.marks.marked || generation_.firstModuleIsRefinement(c)) return;
      {
        ConsoleRecorder recorder(work.composed);
        generation_.composeModules(c);
      }
      work.composedOnPool = true;
      // One whose composition reported something is written in its turn.
      if (step != ClassStep::kComposeAndWriteAhead || !work.composed.isEmpty() || !writesAheadNow(c)) return;
      ConsoleRecorder recorder(work.writtenAhead);
      work.write = generation_.writeAhead(c);
      return;
    }
    case ClassStep::kLayOut:
      if (toWrite(c) && !work.write) work.write = generation_.layOutClassFiles(c);
      return;
    case ClassStep::kPrint: {
      if (!toWrite(c) || !work.write) return;
      ConsoleRecorder recorder(work.printed);
      if (generation_.printClassFiles(*work.write) && work.commits) generation_.commitClassFiles(*work.write);
      return;
    }
    default:
      return;  // not a step of the pool
  }
}

bool CompilerRun::runInTurn(ClassStep step, const std::vector<int32_t>& classes) {
  for (int32_t index : classes) {
    ComposedClass& c = *classes_[index];
    ClassWork& work = work_[static_cast<size_t>(index)];
    MemoryTask task("composing", c.name.Text());
    switch (step) {
      case ClassStep::kPending:
        pending_[static_cast<size_t>(index)] = true;
        break;
      case ClassStep::kParse:
        if (c.marks.marked) break;
        if (!parseClass(c)) return false;
        work.parsedNow = true;
        break;
      case ClassStep::kParseAndLink:
        if (!markForComposing(c, generation_)) return false;
        break;
      case ClassStep::kLinkUses:
        // The uses enter other classes' maps: in map order.
        if (!work.parsedNow) break;
        generation_.linkUses(c);
        c.marks.marked = true;
        break;
      case ClassStep::kComposed:
        if (work.composedOnPool) pending_[static_cast<size_t>(index)] = false;
        break;
      case ClassStep::kCompose:
        composeInTurn(c, work);
        break;
      case ClassStep::kDecideProductLine:
        generation_.decideProductLine(c);
        break;
      case ClassStep::kBuildMembers:
        generation_.buildProductLineMembers(c);
        break;
      case ClassStep::kBegin:
        // Its record is emptied, its include sets are completed (they
        // look at which classes are begun already) and its files named.
        if (!toWrite(c)) break;
        clearRecord(c);
        work.write = generation_.beginClassFiles(c, std::move(work.write));
        break;
      case ClassStep::kEnd:
        if (toWrite(c)) endWriting(c, work, false);
        break;
      case ClassStep::kWrite:
        if (!toWrite(c)) break;
        clearRecord(c);
        endWriting(c, work, true);
        break;
      case ClassStep::kFinish:
        finishClass(project_, c, generation_);
        break;
      default:
        break;
    }
  }
  switch (step) {
    case ClassStep::kMarkLayered:
      return markLayeredClasses();
    case ClassStep::kTransforming:
      makeFolders(project_.outputDir.Text());
      status("transforming..\n");
      break;
    case ClassStep::kStatistics:
      generation_.printStatistics(project_);
      break;
    case ClassStep::kAnnounce:
      announce(classes);
      break;
    case ClassStep::kNonSourceFiles:
      copyAndAppendFiles();
      break;
    case ClassStep::kCounts: {
      String line;
      line.Format("%d files generated (%d + %d dependent)\n", project_.generatedCount + project_.dependentCount,
                  project_.generatedCount, project_.dependentCount);
      status(line.Text());
      break;
    }
    default:
      break;
  }
  return true;
}

bool CompilerRun::parseClass(ComposedClass& c) {
  // By index: a mixin application joins the modules while they are parsed.
  for (int32_t i = 0; i < c.modules.Count(); ++i)
    if (!generation_.parseModule(*c.modules[i])) return false;
  return true;
}

bool CompilerRun::markUsersOfLostClasses() {
  // A class written before whose introduction is gone now (only
  // refinements are left) is no class the others may include any more:
  // those whose sources name it are made again, as a clean run makes them.
  // Its old record names what its gone headers included: nothing now.
  bool any = false;
  for (ComposedClass* c : classes_) {
    if (!c->marks.marked || !generation_.firstModuleIsRefinement(*c)) continue;
    clearRecord(*c);
    if (!c->record.sourcesRecorded) continue;
    project_.classNamesChanged.Slot(c->name) = true;
    any = true;
  }
  if (!any) return true;
  for (ComposedClass* c : classes_)
    if (!c->marks.marked && usesChangedClassName(project_, *c) && !markForComposing(*c, generation_)) return false;
  return true;
}

bool CompilerRun::markLayeredClasses() {
  if (!markUsersOfLostClasses()) return false;
  auto layered = [this](ComposedClass& c) { return generation_.classFileCount(c) > 1; };
  bool any = false;
  for (ComposedClass* c : classes_)
    if (c->marks.marked && layered(*c)) any = true;
  if (!any) return true;
  for (ComposedClass* c : classes_)
    if (layered(*c) && !markForComposing(*c, generation_)) return false;
  return true;
}

void CompilerRun::composeInTurn(ComposedClass& c, ClassWork& work) {
  if (!work.composedOnPool) {
    composeIfMarked(project_, c, generation_);
    return;
  }
  // Composed on the pool: what its composition printed is reported now,
  // and counts as its result.
  ReportTally tally;
  work.composed.replay();
  work.composed.clear();
  noteComposed(project_, c, StepResult{true, tally.errors()});
}

void CompilerRun::endWriting(ComposedClass& c, ClassWork& work, bool begin) {
  // What writing it ahead or printing it reported comes first, as it
  // would have been printed before its files were written.
  ReportTally tally;
  work.writtenAhead.replay();
  work.printed.replay();
  work.writtenAhead.clear();
  work.printed.clear();
  std::unique_ptr<ClassFilesWrite> write = std::move(work.write);
  if (begin) write = generation_.beginClassFiles(c, std::move(write));
  generation_.endClassFiles(c, std::move(write));
  noteWritten(project_, c, StepResult{true, tally.errors()});
}

void CompilerRun::announce(const std::vector<int32_t>& classes) {
  if (fileChangesCounted()) return;
  bool journal = journal_ && journal_->isOpen();
  for (int32_t index : classes) {
    ComposedClass& c = *classes_[index];
    ClassWork& work = work_[static_cast<size_t>(index)];
    if (!toWrite(c)) continue;
    Array<String> files;
    if (work.write) generation_.plannedFiles(*work.write, files);
    if (files.IsEmpty()) return;  // not printed apart: written in its turn
    if (journal) {
      for (const String& file : files)
        if (!mayReplaceFile(file.Text())) return;
      for (const String& file : files)
        if (!journal_->announce(file.Text())) return;
      // The record is changed when it has a text, or when a record of an
      // earlier run is there to remove. (A class that ends the row here
      // has its files noted already, as their first change would have.)
      if (!c.record.basePath.IsEmpty()) {
        String record = c.record.basePath;
        record += ".dep";
        struct stat status;
        bool changed = !dependencyText(c).IsEmpty() || lstat(record.Text(), &status) == 0;
        if (changed && !journal_->recordsAlready(record.Text())) return;
      }
    }
    work.commits = true;
  }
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
    // One that came out as it was is not written, but it is this run's.
    else if (journal_) journal_->noteMade(entry.value->path().Text());
  }
  String line;
  line.Format("%d files appended (%d changed)\n", appended, changed);
  status(line.Text());
  project_.closeOutputFiles();
}

void CompilerRun::dropWritings() {
  bool any = false;
  for (ClassWork& work : work_)
    if (work.write) {
      any = true;
      work.write.reset();
    }
  // The files writing ahead named, none of them written now, are
  // forgotten as a finished run forgets its files.
  if (any) generation_.closeGeneratedFiles();
}

void CompilerRun::closeGeneratedFiles() {
  for (ClassWork& work : work_) work.write.reset();
  generation_.closeGeneratedFiles();
}

void CompilerRun::composeDynamic() { generation_.composeDynamic(project_); }

void appendEquationFiles(Project& project) {
  for (Feature* feature : project)
    for (const String& file : feature->equationFiles) appendFile(project, *feature, file);
}

}  // namespace vexa
