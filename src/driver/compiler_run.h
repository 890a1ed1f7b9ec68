// CompilerRun: one compiler run over a loaded project. It gathers what the
// plan needs to know of the product and its classes, has the run planned
// (driver/run_plan.h) and executes the plan: each step of the plan is one
// call of the composition and the writer (through ClassGeneration), of
// change detection or of the non-source files, for each class of the step
// in map order, or on the thread pool, where every class keeps what it
// prints until its turn. The console lines of the run are printed here.
// The same code runs at every thread count: one thread is a pool of one.
#pragma once

#include <memory>
#include <vector>

#include "core/array.h"
#include "core/hash_map.h"
#include "driver/run_plan.h"
#include "output/step_result.h"
#include "platform/console.h"
#include "platform/file_time.h"

namespace vexa {

class ClassFilesWrite;
class ClassGeneration;
class OutputJournal;
class Project;
class ThreadPool;
struct ComposedClass;
struct FrontEnd;

class CompilerRun {
public:
  CompilerRun(Project& project, ClassGeneration& generation);
  ~CompilerRun();

  // The front end the project's modules are parsed with (not owned); with
  // one, the run parses their files ahead on the thread pool.
  void setFrontEnd(const FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  // The journal of the output folder (not owned; may be null): with it,
  // the files of classes written on the pool are recorded in map order
  // before they are written.
  void setJournal(OutputJournal* journal) { journal_ = journal; }
  // The pool the plan's pool stages run on (not owned); the process's
  // pool unless set.
  void setPool(ThreadPool* pool) { pool_ = pool; }

  // Groups every class's modules into class files by binding unit.
  void formClassFiles();
  // The newest output time of all classes (zero when there are none), for
  // the rebuild decision's line; each class's is kept for its parse
  // decision.
  FileTime newestOutputTime();
  // Reads the output directory's records of what the last run made the
  // outputs from (the rebuild decision needs them); parseAll reads them
  // when this was not called.
  void readRecords();
  // "parsing..", then every class through the parse decision: its modules
  // are parsed when it is out of date or the run rebuilds everything.
  // False at the first class whose modules failed to parse; later classes
  // are not parsed then, and nothing of the run is written. When one
  // class split over binding units is parsed, all of them are.
  bool parseAll();
  // Composes the marked classes, decides the product line, prints the
  // statistics, writes the composed classes with their dependency records,
  // copies and appends the non-source files, keeps the old times of
  // unchanged outputs, touches dependants and prints the counts.
  void transform();
  // Closes and forgets the generated files still open.
  void closeGeneratedFiles();
  // The run-time composition of a project with dynamic features.
  void composeDynamic();

private:
  // What the run keeps of one class between the steps of the plan.
  struct ClassWork {
    bool parsedNow = false;       // parsed by a parse step of this run
    bool composedOnPool = false;  // composed on the pool; its turn replays `composed`
    ConsoleRecord composed;
    ConsoleRecord writtenAhead;   // what writing it ahead printed
    ConsoleRecord printed;        // what printing its files on the pool printed
    std::unique_ptr<ClassFilesWrite> write;  // laid out, begun or written ahead
    bool commits = false;         // its files are written right after printing
  };

  // What the plan knows of the product; writing ahead is not asked here.
  PlanProduct productFacts();
  // What the plan knows of each class as the run stands (the parse
  // decision and the output paths are parseAll's to add).
  std::vector<PlanClass> classFacts();
  // Runs the stages in order; false when a parse step failed (the stages
  // after it do not run).
  bool execute(const RunPlan& plan);
  void runOnPool(const PlanStage& stage);
  bool runInTurn(ClassStep step, const std::vector<int32_t>& classes);
  // One class of a stage on the pool, on any thread.
  void runOne(ClassStep step, int32_t index);

  bool parseClass(ComposedClass& c);
  // The product-line code is written whole from what the classes split
  // over binding units give while they are composed (factory methods,
  // forwarders, decorator methods): when one of them is composed in this
  // run, every one is. False when a module failed to parse.
  // Marks the classes whose sources name a class that lost its
  // introduction in this run; false when one failed to parse.
  bool markUsersOfLostClasses();
  bool markLayeredClasses();
  // A class composed now or on the pool: what its composition reported,
  // and the class noted as composed.
  void composeInTurn(ComposedClass& c, ClassWork& work);
  // The end of writing a class (its files written, the record with them):
  // what writing it reported before and now, and the class noted.
  void endWriting(ComposedClass& c, ClassWork& work, bool begin);
  // Of the classes to write, from the first on: which have their files
  // written on the pool right after their texts. Each changes its files in
  // turn with the journal told of them first, in map order; a class whose
  // record's change the journal would note (it follows the class's files
  // there), or a file the writing would refuse before it is noted, ends
  // the row, as does a fault hook that counts the changes.
  void announce(const std::vector<int32_t>& classes);
  // Copies and appends every feature's non-source files, then counts and
  // closes the output files: "%d files appended (%d changed)".
  void copyAndAppendFiles();
  // Held writings are dropped; when one was written ahead, the generated
  // files it named are forgotten too.
  void dropWritings();
  bool toWrite(const ComposedClass& c) const;
  // Whether the class just composed may be written ahead of its turn.
  bool writesAheadNow(ComposedClass& c);

  Project& project_;
  ClassGeneration& generation_;
  const FrontEnd* frontEnd_ = nullptr;
  OutputJournal* journal_ = nullptr;
  ThreadPool* pool_ = nullptr;
  bool recordsRead_ = false;
  Array<ComposedClass*> classes_;  // map order
  std::vector<ClassWork> work_;    // by class, in map order
  AddressMap<int32_t> indexOf_;    // by class: its index in classes_
  std::vector<bool> pending_;      // by class: not composed yet, for writing ahead
};

// The equation composition (options eq and eqonly): every feature's
// equation files are appended, one output file per name, into the output
// directory.
void appendEquationFiles(Project& project);

}  // namespace vexa
