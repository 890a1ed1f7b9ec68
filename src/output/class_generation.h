// ClassGeneration: what the compiler run needs from the composition and
// the writer: forming a class's class files, parsing its modules,
// composing and writing it, the product-line steps, the statistics, and
// the files written for its class files in this run, each seen as a
// GeneratedOutput (its path, whether it changed, and its time from before
// the run). The generator implements it; tests fake it
// (output/test_generation.h).
#pragma once

#include <cstdint>
#include <memory>

#include "core/array.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class Project;
struct ComposedClass;
struct Module;

// The files of one class between the steps of writing them (see
// beginClassFiles); made by the generation, held by the run.
class ClassFilesWrite {
public:
  virtual ~ClassFilesWrite() = default;
};

// One file written for a composed class in this run.
class GeneratedOutput {
public:
  virtual ~GeneratedOutput() = default;
  virtual const String& path() const = 0;
  // Its contents differ from those it had before the run.
  virtual bool changed() = 0;
  // Gives the file back the modification time it had before the run.
  virtual void restoreTime() = 0;
  // The modification time it had before the run; zero when unknown.
  virtual FileTime previousTime() const { return FileTime(); }
};

// Whether the file changed in this run, or was written by a run that did
// not finish (it has a time from since that run began, or the run's start
// is not known): what that run wrote may be newer than anything the
// user's build compiled, so dependants are touched and times are not
// given back for it.
bool outputChanged(const Project& project, GeneratedOutput& file);

class ClassGeneration {
public:
  virtual ~ClassGeneration() = default;

  // The header path of the class file of the class's first module (class
  // file 0); empty when the class names no output file.
  virtual String headerPath(ComposedClass& composedClass) = 0;
  virtual int32_t classFileCount(ComposedClass& composedClass) = 0;
  // The header and source written for class file i in this run; null when
  // none was written.
  virtual GeneratedOutput* headerFile(ComposedClass& composedClass, int32_t i) = 0;
  virtual GeneratedOutput* sourceFile(ComposedClass& composedClass, int32_t i) = 0;
  // The delegation-interface header of a class split over binding units,
  // written in this run; null for other classes.
  virtual GeneratedOutput* interfaceFile(ComposedClass&) { return nullptr; }

  // What the generation can do for classes apart from each other, each
  // class on a thread of its own at the same time (its work then edits
  // only what belongs to the class, and what it prints goes through
  // Console and LogWriter): the run plans its work from it.
  struct ApartWork {
    bool link = false;     // linkOwnFunctions, then linkUses in map order
    bool compose = false;  // composeModules
    bool write = false;    // the steps of writing from layOutClassFiles on
  };
  virtual ApartWork apartWork() const { return ApartWork(); }

  // Parses the module unless it was parsed in this run already; false when
  // parsing failed.
  virtual bool parseModule(Module& module) = 0;
  // Matches the functions of the class's modules and builds its use graph.
  virtual void linkFunctions(ComposedClass& composedClass) = 0;
  // Linking in two steps: linkOwnFunctions (for a class whose modules are
  // all parsed) does what linkFunctions does to the class's own modules
  // and class files; linkUses (in map order) enters the class's uses of
  // other classes. The two in a row do what linkFunctions does.
  virtual void linkOwnFunctions(ComposedClass& composedClass) { linkFunctions(composedClass); }
  virtual void linkUses(ComposedClass&) {}
  // The class declaration of the first module refines a class.
  virtual bool firstModuleIsRefinement(ComposedClass& composedClass) = 0;
  virtual void composeModules(ComposedClass& composedClass) = 0;

  // Writes the class files; the names of their header include sets go to
  // declNames, those of their source include sets to implNames.
  virtual void writeClassFiles(ComposedClass& composedClass) = 0;
  // Writing in steps; in a row they do what writeClassFiles does:
  // - layOutClassFiles: what the writing needs from the class's own
  //   modules only (null for a generation that does not write in steps,
  //   or a class with no outputs);
  // - beginClassFiles (in map order): completes the include sets, which
  //   look at the classes begun before, fills declNames and implNames and
  //   names the files; lays the class out itself when not given its
  //   layout. Returns the writing for the steps after it;
  // - printClassFiles: makes the texts and holds them, when the class's
  //   files are its own (false: the texts are made by endClassFiles);
  // - plannedFiles: the paths of the files a writing printed apart will
  //   write, in the order it writes them;
  // - commitClassFiles: writes the held texts at once and lets go of them;
  // - endClassFiles (in map order): prints what was not printed and writes
  //   the files not written, in the order writeClassFiles writes them.
  // A writing dropped before its end writes nothing and leaves its files
  // as if not opened in this run.
  virtual std::unique_ptr<ClassFilesWrite> layOutClassFiles(ComposedClass&) { return nullptr; }
  virtual std::unique_ptr<ClassFilesWrite> beginClassFiles(ComposedClass& composedClass,
                                                          std::unique_ptr<ClassFilesWrite> laidOut) {
    (void)laidOut;
    writeClassFiles(composedClass);
    return nullptr;
  }
  virtual bool printClassFiles(ClassFilesWrite&) { return false; }
  virtual void plannedFiles(const ClassFilesWrite&, Array<String>&) {}
  virtual void commitClassFiles(ClassFilesWrite&) {}
  virtual void endClassFiles(ComposedClass&, std::unique_ptr<ClassFilesWrite>) {}

  // Writing ahead, for a run that composes its classes group by group
  // and prints each right after its composition, so that the tokens of a
  // class are let go early. writesAhead: whether the product allows it
  // (one binding unit, no class split over units, no dynamic part).
  // outputPaths: every header and source path the class's files may be
  // written to (the run writes ahead only a class whose paths no other
  // class has). textDependencies, after composeModules: the other classes
  // the texts of the class's files depend on, those its files include or
  // declare (whether each is written is decided by its composition) and
  // those its inline bodies use (whether their headers are included is
  // decided by the classes written before it). writeAhead, right after
  // composeModules printed nothing for the class, once the run has found
  // those settled: lays out and prints its files and lets go of its
  // tokens, unless something else the run does later can change their
  // texts (its part in the product line, files opened by another class);
  // the writing goes to beginClassFiles in the class's turn. Null when it
  // left the class to its turn.
  virtual bool writesAhead(Project&) { return false; }
  virtual void outputPaths(ComposedClass&, Array<String>&) {}
  virtual void textDependencies(ComposedClass&, Array<ComposedClass*>& included, Array<ComposedClass*>& bodyUses) {
    (void)included;
    (void)bodyUses;
  }
  virtual std::unique_ptr<ClassFilesWrite> writeAhead(ComposedClass&) { return nullptr; }

  // Groups the class's modules into class files by binding unit.
  virtual void formClassFiles(ComposedClass& composedClass) = 0;
  // Whether the class takes part in the product line, and its members.
  virtual void decideProductLine(ComposedClass& composedClass) = 0;
  virtual void buildProductLineMembers(ComposedClass& composedClass) = 0;
  // The size statistics of the run.
  virtual void printStatistics(Project& project) = 0;
  // Closes and forgets every generated file (the end of the run); the
  // outputs handed out before are gone then.
  virtual void closeGeneratedFiles() = 0;
  // The run-time composition of a project with dynamic features, after
  // the static one; nothing is generated for it yet.
  virtual void composeDynamic(Project&) {}
};

// Whether the header of any of the class's class files, or its
// delegation interface, changed in this run.
bool headersChanged(const Project& project, ClassGeneration& generation, ComposedClass& composedClass);

}  // namespace vexa
