// The module set of a generated class: which features' modules a class's
// header was composed from, read back from the header itself (its
// "//Layer <feature>" lines, one per module), so that a run can tell that a
// module file was deleted, renamed or added even when no source is newer
// than the output. And the outputs of classes that have no module any
// more: a header that vexa wrote for a class (its own guard, its layer
// lines) with the class's source and dependency record beside it.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class Project;
struct ComposedClass;

// What the writer puts into every header it composes for a class and this
// file reads back: the line in front of each layer ("//Layer " and the
// feature's name) and the include guard of a file name ("." as "_", then
// "_h__included").
extern const char kLayerLinePrefix[];
String headerGuard(const char* name);

// The feature names of the "//Layer " lines of a generated header text,
// in order (a feature once).
Array<String> layerFeatures(const String& headerText);

// The newest modification time of the project's feature folders (zero
// when none can be read): only a folder newer than a class's output can
// have gained or lost one of its module files.
FileTime newestFeatureFolderTime(const Project& project);

// Whether the header at headerPath was composed from another set of
// features than the class's modules now come from. A header that cannot
// be read, or has no layer lines, counts as unchanged (its time decides
// then).
bool moduleSetChanged(const String& headerPath, const ComposedClass& composedClass);

// Whether the text is a header vexa generated for the class of that name:
// it starts with the class's guard, has layer lines and ends with the
// guard's "#endif".
bool isGeneratedHeader(const String& text, const String& className);
// Whether the text is the delegation-interface header vexa generated for a
// class split over binding units: the guard of "<class>.h" around it and
// the class's decorator base inside.
bool isGeneratedInterfaceHeader(const String& text, const String& className);

// Whether the file at path is a source vexa generated: a plain file that
// starts with the include of its own header ("<name>.cpp" includes
// "<name>.h").
bool isGeneratedSource(const String& path);
// Removes the source at path when it is one vexa generated, reporting
// that the class has no code for it any more.
void removeGeneratedSource(const String& path, const String& className);

// Removes, from every output folder of the project, the header, source and
// ".dep" file of each class vexa generated there that is no composed class
// of the project any more, reporting each file removed. Only files that
// are recognisably vexa's own are touched.
void removeOutputsOfVanishedClasses(Project& project);

}  // namespace vexa
