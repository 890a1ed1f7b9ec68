// The two tests that sort a feature's non-source files: files whose pieces
// are concatenated into one output file of their name, and files copied
// as they are into the feature's output folder.
#pragma once

#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class Feature;

// Headers of a feature that is not transformed, headers that have a ".cpp"
// or ".c" of the same path beside them, and the appendable kinds (C
// sources, resource and build scripts, web pages, texts...).
// `listing`, when given, holds the names of the file's folder: a companion
// missing from it is not looked for on disk.
bool isAppendFile(const Feature& feature, const String& path, const HashMap<bool>* listing = nullptr);

// Icons, libraries and bitmaps: "ico", "lib", "dll", "bmp" in any case.
bool isCopyFile(const String& path);

// The extension of the file name of path (after its last dot), lower case;
// empty when there is none.
String lowerExtension(const String& path);

// Whether extension equals one of the texts of a null-terminated list.
bool extensionIsOneOf(const String& extension, const char* const* list);

}  // namespace vexa
