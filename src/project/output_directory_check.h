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
  // The folder was found enterable just before the check, with nothing
  // done between; its permission is not asked again.
  bool entered = false;
};

// The absolute, physical form of a path that need not exist: the longest
// leading part that is a folder is resolved (symbolic links followed), the
// rest is appended with "." and ".." worked out as text. Relative paths
// are taken from the current directory.
String physicalPath(const String& path);

// The physical form of the folder the paths of one check last named as
// their parent; the feature folders of a product mostly share one.
struct ResolvedParent {
  String parent;    // as named, absolute
  String physical;  // its physical form; empty when it is no folder
};
// physicalPath, using and updating `parent` for a path whose last part is
// a plain folder (no link): its physical form is then the parent's and
// its name, at one status call instead of resolving every part again.
// With entered, the path is known to be enterable (see NamedFolder).
String physicalPath(const String& path, ResolvedParent& parent, bool entered = false);

// The error text naming the output directory and the input it would
// endanger; empty when the output directory is safe. equationFiles are the
// equation and the files it imports. All paths are taken through
// physicalPath. With physicalFolders, the feature folders' physical forms
// are kept there, and taken from there when it already holds one for
// each: two checks of one step with only the output folder made between
// them (which makes real folders along the output's own path, and so
// changes the physical form of no feature folder's path) share them.
String outputDirectoryConflict(const String& outputDir, const String& sourceDir,
                               const Array<String>& equationFiles, const Array<NamedFolder>& featureFolders,
                               Array<String>* physicalFolders = nullptr);

}  // namespace vexa
