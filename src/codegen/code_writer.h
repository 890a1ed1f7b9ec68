// CodeWriter: the small pieces of generated C++ around printed tokens:
// include guards, include lines, namespace blocks and forward
// declarations. A short-lived object over one GeneratedFile; every
// operation writes nothing when the file's stream cannot be opened.
#pragma once

#include "core/string.h"
#include "codegen/generated_file.h"

namespace vexa {

// The guard text of a name: every "." turned into "_", then
// "_h__included" and a line break.
String guardText(const char* name);

class CodeWriter {
public:
  explicit CodeWriter(GeneratedFile& file) : file_(file) {}

  // "#ifndef G" "#define G" and an empty line.
  void guardBegin(const char* name);
  // Closes the namespace, then "\n#endif //G".
  void guardEnd(const char* name);
  // #include "name", with ".h" added unless the name ends in ".h" or ".ah".
  void includeLine(const char* name);
  void forwardDeclaration(const char* name);
  void newline();
  // Only when the file has a namespace name.
  void openNamespace();
  void closeNamespace();
  void usingNamespace();

private:
  // Writes before, the namespace name and after when a namespace is set;
  // false when nothing was written.
  bool writeAroundNamespace(const char* before, const char* after);

  GeneratedFile& file_;
};

}  // namespace vexa
