// RunOptions: the options of one run, as the command line gives them. The
// option parser reads the command line once and fills the project's
// record; everything after reads that one record (the project, the
// non-source files, the driver), and the writer gets the few it needs as
// WriterOptions made from it.
#pragma once

#include "core/string.h"

namespace vexa {

struct RunOptions {
  String programArgument;  // the command line's first element: the program as it was called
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
  // An argument, of those from the first on, whose key is "gpp" or "GPP"
  // (OptionRegistry::argumentKey: its text up to the first "=", without
  // leading dashes and surrounding double quotes). Start-up then says
  // "using gpp settings" and switches gpp on. Set also where the flag is
  // not: by "-gpp=yes", whose value the flag ignores, and by an argument
  // without a dash, such as "GPP=1" before an option.
  bool gppArgument = false;
  bool noline = false;  // no "#line" directives; markers of appended pieces commented out
  bool eq = false;      // the features' equation files are composed first
  bool eqonly = false;  // the run composes the features' equation files only
  // The product is loaded only to be read (by a program that shows it,
  // not by a compiler run): loading names the output directory as a run
  // would choose it but makes no folder, opens no log and rewrites no
  // link file, and the driver watches no changes and reads no records.
  // Not for a run with eq or eqonly, which composes equation files.
  bool readOnly = false;

  // The namespace generated code is put in: none without the option, the
  // equation's name when it was given without a value.
  String namespaceFor(const String& equationName) const {
    if (!namespaceGiven) return String();
    return namespaceValue.IsEmpty() ? equationName : namespaceValue;
  }
};

}  // namespace vexa
