// The per-class steps of an incremental run: whether a class must be
// parsed and composed again (its sources are newer than its output, or the
// run rebuilds everything), composing and writing marked classes with
// their dependency records, and afterwards giving unchanged outputs their
// old times back and touching the sources of classes whose dependencies'
// headers changed, so that the user's build recompiles exactly those.
#pragma once

#include "output/step_result.h"
#include "platform/file_time.h"

namespace vexa {

class ClassGeneration;
class Project;
struct ComposedClass;

// Forgets the module file times of an earlier run: the first parse
// decision of this run that needs them reads the time of every module's
// file (its header-like file when it has one, else its source-like file)
// at once, folder by folder. A module that joins later (a mixin
// application) has its time read when asked.
void forgetModuleTimes(Project& project);

// The time of the class's output: its header's modification time; 1 when
// the class names no header, zero when the header cannot be read or is no
// file (a folder in its place).
FileTime classOutputTime(ClassGeneration& generation, ComposedClass& composedClass);

// Parses the modules of a class whose output is missing or older than one
// of its modules' files (or every class when the project rebuilds all) and
// marks it for composition. False only when a module failed to parse.
bool needsComposing(Project& project, ComposedClass& composedClass, ClassGeneration& generation);
// The decision of needsComposing alone: whether it would parse the class
// (it is not marked yet and is out of date, or the project rebuilds all).
// Reads file times and the header's module record; changes nothing.
bool needsParsing(Project& project, ComposedClass& composedClass, ClassGeneration& generation);
// Parses the class's modules and marks it for composition, whether or not
// it is out of date (unless it is marked already). False when a module
// failed to parse.
bool markForComposing(ComposedClass& composedClass, ClassGeneration& generation);

// Composes a marked class unless its first module is a refinement (warned
// about, and the step did not run).
StepResult composeClass(ComposedClass& composedClass, ClassGeneration& generation);
// What the run notes of a class composed: it is marked composed, failed
// when its composition reported an error, and counted in the project's
// generatedCount. Nothing for a step that did not run.
void noteComposed(Project& project, ComposedClass& composedClass, const StepResult& composed);
// composeClass and noteComposed in a row.
void composeIfMarked(Project& project, ComposedClass& composedClass, ClassGeneration& generation);

// What the run notes of a class written: a class whose composing or
// writing reported an error is marked failed, its ".dep" file is left as
// it was and it is not counted as generated; else its ".dep" file is
// written. Nothing for a step that did not run.
void noteWritten(Project& project, ComposedClass& composedClass, const StepResult& written);
// Before a class's files are written in steps: its record is emptied.
void clearRecord(ComposedClass& composedClass);

// After writing: "no changes found" for the unchanged header and source of
// a composed class whose dependencies did not change either, which get
// their old times back; a class not composed whose dependencies' headers
// changed is touched and counted in dependentCount.
void finishClass(Project& project, ComposedClass& composedClass, ClassGeneration& generation);

// "touch-dep: <basePath> (<name>)", and "<basePath>.cpp", when it exists,
// gets the current time as its write time (a link there gets it itself,
// nothing is touched through it). False, reported, when that fails.
bool touch(const ComposedClass& composedClass);

}  // namespace vexa
