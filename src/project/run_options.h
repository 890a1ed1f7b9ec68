// RunOptions: the options of one run, as the command line gives them. The
// option parser fills the project's record; everything after reads that
// one record (the project, the non-source files, the driver), and the
// writer gets the few it needs as WriterOptions made from it.
#pragma once

#include "core/string.h"

namespace vexa {

struct RunOptions {
  String equationPath;     // the positional argument; empty when not given
  String sourceDirectory;  // option s; empty when not given or given without a value
  String outputDirectory;  // option o; empty when not given or given without a value
  bool namespaceGiven = false;  // option namespace
  String namespaceValue;        // its value; empty: the equation's name
  bool linkdir = false;  // one output folder per dynamic link
  // Generated code uses the g++ dialect ("inline") instead of the Microsoft
  // one ("__forceinline"). Switched on by the option gpp (with or without a
  // value) and by the feature env.compiler.gcc in the equation.
  bool gpp = false;
  bool noline = false;  // no "#line" directives; markers of appended pieces commented out
  bool eq = false;      // the features' equation files are composed first
  bool eqonly = false;  // the run composes the features' equation files only

  // The namespace generated code is put in: none without the option, the
  // equation's name when it was given without a value.
  String namespaceFor(const String& equationName) const {
    if (!namespaceGiven) return String();
    return namespaceValue.IsEmpty() ? equationName : namespaceValue;
  }
};

}  // namespace vexa
