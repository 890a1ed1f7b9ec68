// Whether a product uses the layer creation code (PlCreate.h): some source
// names PlCreate, PlCreateAll or PlCreateNames. Modules tell it through the
// names the parse noted; the program's own files, which features append
// or copy into the product unparsed (a main.cpp), are read for the names.
#pragma once

#include <cstdint>

#include "core/string.h"

namespace vexa {

class Project;

// The names of the layer creation code; the first is the one the parse
// notes in every run.
inline constexpr const char* kLayerCreationNames[] = {"PlCreate", "PlCreateAll", "PlCreateNames"};

// Whether the text names one of them as a whole word.
bool textNamesLayerCreation(const char* text, uint32_t length);

// Whether a C or C++ file that a feature of the project appends or copies
// names one of them. A file that cannot be read names none.
bool otherFilesUseLayerCreation(const Project& project);

}  // namespace vexa
