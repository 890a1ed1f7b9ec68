// The safety check of the page's place: the page is one new file, so it
// may not be written over one of the product's inputs, nor into a feature
// folder, where vexa would take it for a file of the feature (a web page
// there is appended to the product's output).
#pragma once

#include "core/string.h"

namespace vexa {

class Project;

// The error text naming the page and the input it would endanger; empty
// when the page may be written there. Paths are compared in their
// physical form (project/output_directory_check.h).
String pageConflict(const Project& project, const String& pagePath);

}  // namespace vexa
