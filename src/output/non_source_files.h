// The features' non-source files: pieces appended, in feature order, to one
// output file of their name, each after a marker that points back to its
// source where the file type allows it; and files copied as they are into
// the feature's output folder.
#pragma once

#include "core/string.h"

namespace vexa {

class Feature;
class Project;

// The marker written in front of a piece from path: a line feed, "# src: "
// for build scripts, "//" for resource scripts (and for every marked type
// with noline), then the line directive naming path; slashes only. Empty
// for the types that take no marker (web pages, texts, equations...).
String appendMarker(const String& path, bool noline);

// Appends one file of the feature to the output file of its name; a file
// that cannot be read is an error with the system's reason, and the output
// file is left as it was. A ".cpp"
// of a composed class (or of "C" and its name) is skipped: composition
// writes that source, and its output file is left alone.
void appendFile(Project& project, const Feature& feature, const String& path);

// Copies one file into the feature's output folder, replacing a file there
// atomically (a link there is replaced, never followed); a failed copy is
// an error with the system's reason.
void copyFile(const Feature& feature, const String& path);

// The feature's files to be copied, then its files to be appended.
void copyAndAppendFiles(Project& project, const Feature& feature);

}  // namespace vexa
