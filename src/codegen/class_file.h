// ClassFile: the modules of one composed class that lie in one binding
// unit, written as one layer class into one header and (for C++ with code
// after the class) one source. It carries the output names and the include
// and forward-declaration sets that the preparation and the generators
// fill and the writer prints.
#pragma once

#include "codegen/generated_file.h"
#include "core/array.h"
#include "core/string.h"

namespace vexa {

struct Module;

struct ClassFile {
  String bindingUnitName;
  Array<Module*> modules;  // composition order; the first introduces the class
  String baseName;         // output file name without extension
  Array<String> headerIncludes;
  Array<String> sourceIncludes;  // the class file's own header first
  Array<String> forwardDeclarations;
  // Forward-declared names that the class's inline bodies use: their
  // headers are included in the header when that closes no cycle of
  // headers (decided when the class is written).
  Array<String> bodyUses;
  // The files written for it in this run; null until written.
  GeneratedFile* header = nullptr;
  GeneratedFile* source = nullptr;

  Module* firstModule() const { return modules.IsEmpty() ? nullptr : modules[0]; }
  Module* lastModule() const { return modules.IsEmpty() ? nullptr : modules.Last(); }
  bool holds(const Module* module) const;
};

// Adds a name to a set kept as an array, once.
void addOnce(Array<String>& set, const String& name);

}  // namespace vexa
