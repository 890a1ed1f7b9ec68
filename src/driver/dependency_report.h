// The report of what a run read, for build tools. When the environment
// variable VEXA_DEPENDENCIES_OUTPUT names a file, the run writes there a
// make rule whose prerequisites are every file and folder it read: the
// equation and the equations it imports, each feature's folder and the
// files taken from it, and the code templates. A build tool that reruns
// vexa when one of them is newer than its own output (a folder is newer
// when a file was added to it or removed) reruns it exactly when needed.
//
//   VEXA_DEPENDENCIES_OUTPUT="product.d"          target: the output directory
//   VEXA_DEPENDENCIES_OUTPUT="product.d stamp"    target: stamp
//
// Like a compiler's dependency file, each prerequisite also gets an empty
// rule of its own, so that make does not stop when one is deleted.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

class Project;

// The text of the rule: the target, ":", the prerequisites one a line
// (each line but the last ending in " \"), then one empty rule per
// prerequisite. Paths are written as make reads them ("\ " for a blank,
// "\#" for "#", "$$" for "$").
String dependencyRule(const String& target, const Array<String>& prerequisites);

// The absolute paths the run read, in a fixed order without repetition:
// the equation and its imports, then feature by feature in project order
// the folder and its module sources, appended, copied and equation files,
// then the templates folder's "general" folder and its template files.
Array<String> runInputs(const Project& project, const String& templatesFolder);

// Writes the report when VEXA_DEPENDENCIES_OUTPUT is set (the file is
// replaced atomically); reports an error naming the file when it cannot be
// written or a path cannot be written in a rule (a line feed in it). True
// when nothing was asked or the report was written.
bool writeDependencyReport(const Project& project, const String& templatesFolder);

}  // namespace vexa
