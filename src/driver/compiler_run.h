// CompilerRun: the steps of one compiler run over a loaded project, in the
// order the driver takes them. Each step loops over the project's composed
// classes (in map order) or its features and calls the composition and the
// writer (through ClassGeneration), change detection and the non-source
// files directly; the console lines of the run are printed here.
//
// With a front end given, the files of the classes to parse are parsed
// ahead on the thread pool (driver/parse_ahead.h) before the classes are
// parsed in their order, which then only takes the results; classes of a
// project without dynamic features are composed ahead likewise.
#pragma once

#include <vector>

#include "core/array.h"
#include "core/hash_map.h"
#include "platform/console.h"
#include "platform/file_time.h"

namespace vexa {

class ClassGeneration;
class OutputJournal;
class ParseAheadWork;
class Project;
struct ComposedClass;
struct FrontEnd;

class CompilerRun {
public:
  CompilerRun(Project& project, ClassGeneration& generation) : project_(project), generation_(generation) {}

  // The front end the project's modules are parsed with (not owned); with
  // one, parseAll parses their files ahead on the thread pool.
  void setFrontEnd(const FrontEnd* frontEnd) { frontEnd_ = frontEnd; }
  // The journal of the output folder (not owned; may be null): with it,
  // the files of classes written apart are recorded in map order before
  // they are written on the thread pool.
  void setJournal(OutputJournal* journal) { journal_ = journal; }

  // Groups every class's modules into class files by binding unit.
  void formClassFiles();
  // The newest output time of all classes (zero when there are none): what
  // the rebuild decision compares the equation and the program with.
  FileTime newestOutputTime();
  // "parsing..", then every class through the parse decision: its modules
  // are parsed when it is out of date or the run rebuilds everything.
  // False at the first class whose modules failed to parse; later classes
  // are not parsed then. When one class split over binding units is
  // parsed, all of them are.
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
  // The product-line code is written whole from what the classes split
  // over binding units give while they are composed (factory methods,
  // forwarders, decorator methods): when one of them is composed in this
  // run, every one is. False when a module failed to parse.
  bool markLayeredClasses();
  // Whether the classes to parse are linked apart on the thread pool after
  // all of them are parsed, rather than each right after its parsing.
  bool linksApart(const Array<ComposedClass*>& toParse);
  // Parses the modules of the classes not marked yet, in order, up to the
  // first that fails, then links each parsed class (its own functions on
  // the pool, its uses of others in order) and marks it; the classes
  // parsed in `parsed`. False when one failed.
  bool parseAndLink(const Array<ComposedClass*>& classes, Array<ComposedClass*>& parsed);
  // Parses the class's modules in order; false at the first that fails.
  bool parseModules(ComposedClass& c);
  // The classes whose modules parseAll parses first, in map order: those
  // that are out of date (or all, on a full rebuild).
  Array<ComposedClass*> classesToParse();
  // Those and, when one of them is split over binding units, every other
  // split class, which markLayeredClasses parses then: what is parsed ahead.
  Array<ComposedClass*> withLayeredClasses(const Array<ComposedClass*>& toParse);
  // composeIfMarked for every class in map order. In a project without
  // dynamic features the marked classes are composed ahead on the thread
  // pool first, each keeping what it printed (reports included) until its
  // turn comes.
  void composeClasses();
  // The classes composeClasses composes ahead, in map order: none on a pool
  // of one thread or when a class is split over binding units.
  Array<ComposedClass*> classesToComposeAhead();
  // writeComposedClass for every class in map order. With classes to write
  // apart, their include sets and files are settled in map order first,
  // their texts are made on the thread pool, and the files and records are
  // written, and what the writing reported printed, in map order.
  void writeComposedClasses();
  // The classes writeComposedClasses writes apart, in map order: none on a
  // pool of one thread, for a project with dynamic features or when a
  // class is split over binding units.
  Array<ComposedClass*> classesToWriteApart();
  // Of the classes written apart, once their files are named: how many,
  // from the first on, have their files written on the thread pool too,
  // right after their texts.
  // Each changes its files in turn with the journal told of them first,
  // in map order; a class whose record's change the journal would note
  // (it follows the class's files there), or a file the writing would
  // refuse before it is noted, ends the row, as does a fault hook that
  // counts the changes.
  int32_t classesToCommitApart(const Array<ComposedClass*>& classes);
  // Copies and appends every feature's non-source files, then counts and
  // closes the output files: "%d files appended (%d changed)".
  void copyAndAppendFiles();
  // Whether parseAll takes the classes to parse in groups: each group is
  // parsed, linked, composed and, where the generation can, written
  // ahead before the next is parsed, so that only the tokens of a group
  // are alive at once. On the thread pool, for a product the generation
  // plans to write ahead (planWriteAhead).
  bool parsesInGroups(const Array<ComposedClass*>& toParse);
  bool parseInGroups(const Array<ComposedClass*>& toParse);
  // One group's classes, parsed and linked: composed on the thread pool,
  // then written ahead, each keeping what it printed; the modules of
  // `next` parsed ahead in the same loop.
  void composeAndWriteAhead(const Array<ComposedClass*>& parsed, ParseAheadWork& next);

  // A class composed (and maybe written) ahead by parseInGroups: what its
  // composition and its writing printed, shown in their turn.
  struct AheadClass {
    ConsoleRecord composed;
    ConsoleRecord written;
    bool writtenAhead = false;
  };
  const AheadClass* aheadOf(ComposedClass& c);

  Project& project_;
  ClassGeneration& generation_;
  const FrontEnd* frontEnd_ = nullptr;
  OutputJournal* journal_ = nullptr;
  std::vector<AheadClass> ahead_;
  AddressMap<int32_t> aheadIndex_;  // by class: its index in ahead_, plus 1
};

// The equation composition (options eq and eqonly): every feature's
// equation files are appended, one output file per name, into the output
// directory.
void appendEquationFiles(Project& project);

}  // namespace vexa
