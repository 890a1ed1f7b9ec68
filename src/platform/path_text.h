// Path texts: pure text operations on paths, without host calls. Paths may
// use either separator ("/" or "\") and may start with a drive letter.
#pragma once

#include "core/string.h"

namespace vexa {

// Every backslash turned into a slash, in place.
void toSlashes(String& path);
// Every slash turned into a backslash, in place.
void toBackslashes(String& path);
// A copy of `path` with slashes only; the form host calls are given.
String withSlashes(const char* path);

// The text before the last slash or backslash; empty when there is none.
String folderOf(const char* path);
// The text after the last slash or backslash; the whole text when none.
String fileNameOf(const char* path);
// Folder and name at the last slash or backslash; false (outputs left
// untouched) when there is none.
bool splitFolderAndName(const char* path, String& folder, String& name);
// Base and extension of a file name at its last dot (".notransform" gives
// an empty base); false (outputs left untouched) when the name has no dot.
// Dots in folder names before the last separator are not looked at.
bool splitNameAndExtension(const char* fileName, String& base, String& extension);

// Removes the trailing characters of `path` that are in `set`.
void trimTrailing(String& path, const char* set);

// The leading folders two paths share, compared component by component
// without regard to case, as the first path writes them (with slashes,
// without trailing separators). A component matches only when it ends at
// the same place in both: with a separator in both or at the end of both.
String commonLeadingPath(const char* a, const char* b);

// The path of `target` relative to the folder `base`, in slashes:
// "../../lib/x" from C:/work/src/a to C:/work/lib/x; "../w/x" from C:/w to
// C:/w/x (the base's last component counts as shared only when both paths
// end there); "./" from a folder to itself. A target shorter than the base,
// or one sharing no leading component with it (another drive), is given
// back unchanged.
String relativePath(const char* base, const char* target);

// True for a shortcut file name (ending in ".lnk"); such files are symbolic
// links and are looked at as files in their own right.
bool isShortcutName(const char* path);

}  // namespace vexa
