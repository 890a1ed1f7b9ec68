// GeneratedPair: a header and source pair made from prepared texts, for the
// generators that build whole files rather than print a class file (the
// product-line interface, the layer implementation of each binding unit,
// the layer creation code). The header gets a guard, include lines and
// forward declarations before its text; the source, written only when it
// has a text, starts with the include of its own header. With a namespace
// name both texts are put into that namespace, include directives in them
// staying outside it. A file whose text did not change keeps its old
// modification time.
#pragma once

#include "codegen/writer_options.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

struct GeneratedPair {
  String name;                // file name without extension
  HashMap<bool> includes;     // printed in the set's order
  HashMap<bool> declarations; // class names, forward declared
  String sourceText;          // empty: no source file

  void addInclude(const char* include) { includes.Slot(include) = true; }
  void addDeclaration(const char* className) { declarations.Slot(className) = true; }

  // The paths write uses: folder/name.h and folder/name.cpp.
  String headerPath(const char* folder) const;
  String sourcePath(const char* folder) const;

  // Writes folder/name.h and, with a source text, folder/name.cpp, with
  // the writer's options.
  void write(const char* folder, const String& headerText, const WriterOptions& options);

private:
  String pathIn(const char* folder, const char* extension) const;  // folder/name + extension
};

}  // namespace vexa
