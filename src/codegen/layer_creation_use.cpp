// Finding the names of the layer creation code in files vexa does not parse.
#include "codegen/layer_creation_use.h"

#include <cstring>

#include "platform/files.h"
#include "project/feature.h"
#include "project/file_sorting.h"
#include "project/project.h"

namespace vexa {

namespace {

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The extensions of files that can hold C or C++ code of the program.
bool isCodeFile(const String& path) {
  static const char* const kCode[] = {"h", "hh", "hpp", "hxx", "inl", "ipp", "c", "cc", "cpp", "cxx", nullptr};
  return extensionIsOneOf(lowerExtension(path), kCode);
}

// The extension is checked before the read, so other files are never loaded.
bool fileUses(const String& path) {
  if (!isCodeFile(path)) return false;
  String text;
  if (!readRegularFile(path.Text(), text)) return false;
  return textNamesLayerCreation(text.Text(), text.Length());
}

}  // namespace

// Works on raw text, so a name inside a comment or string literal counts as a use too.
bool textNamesLayerCreation(const char* text, uint32_t length) {
  const char* end = text + length;
  const char* p = text;
  while (p < end) {
    // The search text is the 8-character prefix shared by all of kLayerCreationNames; a name added
    // there without it would never be found.
    const char* hit = static_cast<const char*>(memmem(p, static_cast<size_t>(end - p), "PlCreate", 8));
    if (!hit) return false;
    const char* after = hit + 8;
    while (after < end && isWordChar(*after)) ++after;
    bool startsWord = hit == text || !isWordChar(hit[-1]);
    if (startsWord) {
      uint32_t n = static_cast<uint32_t>(after - hit);
      // Lengths must match as well: "PlCreateAllX" gives n = 12 and equals no name, though it
      // begins with two of them.
      for (const char* name : kLayerCreationNames)
        if (strlen(name) == n && memcmp(name, hit, n) == 0) return true;
    }
    // Resumes behind the whole word, since a later hit within it could not start a word.
    p = after;
  }
  return false;
}

bool otherFilesUseLayerCreation(const Project& project) {
  for (const Feature* feature : project) {
    for (const String& path : feature->appendFiles)
      if (fileUses(path)) return true;
    for (const String& path : feature->copyFiles)
      if (fileUses(path)) return true;
  }
  return false;
}

}  // namespace vexa
