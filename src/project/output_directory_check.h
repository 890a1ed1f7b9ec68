// The safety check of the output directory. A full rebuild empties the
// output directory and the run writes into it, so it must hold none of the
// user's inputs: it may neither be nor contain the source directory, a
// feature folder or the equation file, nor lie inside a feature folder.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// One feature folder the check compares with.
struct NamedFolder {
  String feature;  // the feature's name
  String folder;   // its folder (it need not exist)
};

// The absolute, physical form of a path that need not exist: the longest
// leading part that is a folder is resolved (symbolic links followed), the
// rest is appended with "." and ".." worked out as text. Relative paths
// are taken from the current directory.
String physicalPath(const String& path);

// The error text naming the output directory and the input it would
// endanger; empty when the output directory is safe. equationFiles are the
// equation and the files it imports. All paths are taken through
// physicalPath.
String outputDirectoryConflict(const String& outputDir, const String& sourceDir,
                               const Array<String>& equationFiles, const Array<NamedFolder>& featureFolders);

}  // namespace vexa
