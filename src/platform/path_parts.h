// PathParts: one path taken apart into its absolute folder, base name and
// extension, with the key "folder/baseName" that pairs a header with its
// implementation file.
#pragma once

#include "core/string.h"

namespace vexa {

struct PathParts {
  explicit PathParts(const char* path);

  String given;      // the path as passed
  String folder;     // the text before the last separator, made absolute
                     // when it can be entered; empty without a separator
  String baseName;   // the file name without its extension
  String extension;  // the text after the file name's last dot, or empty
  String key;        // folder + "/" + baseName
};

}  // namespace vexa
