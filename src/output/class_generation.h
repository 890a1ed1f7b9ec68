// ClassGeneration: what the compiler run needs from the composition and
// the writer: forming a class's class files, parsing its modules,
// composing and writing it, the product-line steps, the statistics, and
// the files written for its class files in this run, each seen as a
// GeneratedOutput (its path, whether it changed, and its time from before
// the run). The generator implements it; tests fake it
// (output/test_generation.h).
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

class Project;
struct ComposedClass;
struct Module;

// One file written for a composed class in this run.
class GeneratedOutput {
public:
  virtual ~GeneratedOutput() = default;
  virtual const String& path() const = 0;
  // Its contents differ from those it had before the run.
  virtual bool changed() = 0;
  // Gives the file back the modification time it had before the run.
  virtual void restoreTime() = 0;
};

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

  // Parses the module unless it was parsed in this run already; false when
  // parsing failed.
  virtual bool parseModule(Module& module) = 0;
  // Matches the functions of the class's modules and builds its use graph.
  virtual void linkFunctions(ComposedClass& composedClass) = 0;
  // Linking in two steps, for classes linked on several threads:
  // linkOwnFunctions (on any thread, for classes whose modules are all
  // parsed) does what linkFunctions does to the class's own modules and
  // class files; linkUses (in map order, on the run's thread) enters the
  // class's uses of other classes. The two in a row do what linkFunctions
  // does.
  virtual bool linksClassesApart() const { return false; }
  virtual void linkOwnFunctions(ComposedClass& composedClass) { linkFunctions(composedClass); }
  virtual void linkUses(ComposedClass&) {}
  // The class declaration of the first module refines a class.
  virtual bool firstModuleIsRefinement(ComposedClass& composedClass) = 0;
  virtual void composeModules(ComposedClass& composedClass) = 0;
  // Whether classes of one class file each can be composed on threads of
  // their own at the same time: their composition edits only what belongs
  // to them, and what it prints goes through Console and LogWriter.
  virtual bool composesClassesApart() const { return false; }
  // Writes the class files; the names of their header include sets go to
  // declNames, those of their source include sets to implNames.
  virtual void writeClassFiles(ComposedClass& composedClass) = 0;
  // Writing in three steps, for classes written on several threads:
  // beginClassFiles (in map order, on the run's thread) completes the
  // include sets, fills declNames and implNames and names the files;
  // printClassFiles then makes their texts, on any thread, for the classes
  // of one class file that writesClassesApart allows; endClassFiles (in
  // map order, on the run's thread) prints what was not printed ahead and
  // writes the files in the order writeClassFiles writes them. The three
  // in a row do what writeClassFiles does.
  virtual bool writesClassesApart() const { return false; }
  // Before beginClassFiles, for the classes to write in map order: what
  // each class's writing needs from its own modules only, worked out on
  // the thread pool.
  virtual void layOutClassFiles(const Array<ComposedClass*>&) {}
  virtual void beginClassFiles(ComposedClass& composedClass) { writeClassFiles(composedClass); }
  // False when the class's texts are made in endClassFiles instead.
  virtual bool printClassFiles(ComposedClass&) { return false; }
  virtual void endClassFiles(ComposedClass&) {}
  // After beginClassFiles, for a class whose texts printClassFiles makes:
  // the paths of the files endClassFiles will write, in the order it
  // writes them (none for another class). commitClassFiles, right after
  // printClassFiles on the same thread, writes them at once and lets go
  // of their texts; endClassFiles then writes nothing again.
  virtual void plannedFiles(ComposedClass&, Array<String>&) {}
  virtual void commitClassFiles(ComposedClass&) {}
  // Writing ahead, for a run that parses, composes and prints its classes
  // group by group, so that the tokens of a class are let go once its
  // texts are made. planWriteAhead (on the run's thread, before the first
  // group is parsed, with `toCompose` the classes the run will compose, in
  // map order) says whether the run may do so, and notes those classes as
  // not composed yet; composedAhead (on the run's thread) notes a class as
  // composed. writeAhead (on any thread, right after composeModules printed
  // nothing for the class) lays out and prints the class's files, held
  // until endClassFiles or commitClassFiles, when nothing the run does
  // later can change their texts, and then lets go of the tokens of its
  // modules; false when it left the class to its turn. A class written
  // ahead goes through beginClassFiles and endClassFiles as any other, but
  // is not laid out or printed again.
  virtual bool planWriteAhead(Project&, const Array<ComposedClass*>&) { return false; }
  virtual void composedAhead(ComposedClass&) {}
  virtual bool writeAhead(ComposedClass&) { return false; }
  // After a run that failed before it wrote the classes written ahead:
  // their held texts are forgotten, never written.
  virtual void forgetWrittenAhead() {}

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
bool headersChanged(ClassGeneration& generation, ComposedClass& composedClass);

}  // namespace vexa
