// ClassFileLayout: how the modules of one class file are printed into a
// header and, for C++ modules with code after their class, a source file.
// The header holds each module's text before its class, the includes, the
// namespace, the forward declarations, the first module's class head, then
// every module's class body as one layer, then the class end and the code
// after each module's class that every unit needs (codegen/code_after_class.h);
// the source holds the includes and the code after each module's class that
// must be defined once. Heads of both
// files are written first, then the layers module by module, then the
// tails, so that a file is opened only when something is written to it.
//
// The layout reads a plain description of the class file (its modules with
// the places of their class declarations), filled in from the source model.
#pragma once

#include <cstdint>

#include "codegen/class_frame.h"
#include "codegen/generated_file.h"
#include "codegen/include_filter.h"
#include "core/array.h"
#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

// One module as the layout prints it.
struct LayoutModule {
  String featureName;
  int32_t languageKind = 1;  // 1 is C++
  // The first token of the module's source unit; null when it has none.
  const Token* unitFirst = nullptr;
  // The module's class declaration: the first token of its head and the
  // braces of its body. All null when the module declares no class; the
  // braces are null when they could not be found.
  const Token* classFirst = nullptr;
  const Token* bodyOpen = nullptr;
  const Token* bodyClose = nullptr;
  bool refinement = false;  // the class declaration is written with `refines`
  // What surrounds the class (set with classFirst): template head,
  // namespaces, open conditionals. Without one the class stands alone.
  ClassFrame frame;
  bool framed() const { return frame.classFirst != nullptr; }

  bool hasClass() const { return classFirst != nullptr; }
  // Code after the class for the source file: for C++ what must be
  // defined once; for other languages any token other than whitespace and
  // comments after the ";" that ends the class declaration.
  bool hasCodeAfterClass() const;
  bool hasSourceCode() const { return hasClass() && hasCodeAfterClass(); }
};

struct ClassFileLayout {
  String baseName;
  String headerPath;
  String sourcePath;  // the header path for other languages than C++
  Array<LayoutModule> modules;  // in composition order
  Array<String> headerIncludes;
  Array<String> sourceIncludes;  // the class file's own header first
  Array<String> forwardDeclarations;
  // Member declarations of the product line, printed at the start of the
  // introducing module's class body.
  String productLineMembers;
  // The writer's namespace and line-directive choice.
  WriterOptions options;
  // Filters include names; without one they are printed as they are.
  const IncludeNames* includeNames = nullptr;
  // The files written, in the order they were started (header, source).
  Array<GeneratedFile*> files;
  GeneratedFile* header = nullptr;  // set by writeHeads
  GeneratedFile* source = nullptr;  // set by writeHeads when needed
  // The finished texts are held for the caller to write (commit) rather
  // than written when writeTails ends them.
  bool held = false;

  bool isCpp() const { return !modules.IsEmpty() && modules[0].languageKind == 1; }
  // The namespaces the class is written in (its first module's).
  const Array<String>* namespaces() const {
    return !modules.IsEmpty() && modules[0].framed() ? &modules[0].frame.namespaces : nullptr;
  }
  // C++ only, and only when some module has code after its class that
  // must be defined once.
  bool needsSource() const;
};

// The header extension of a class file: "java" for a jak module (language
// kind 4), otherwise the extension of the first module's header file.
String headerExtension(int32_t languageKind, const String& moduleHeaderExtension);
// folder + baseName + "." + the header extension.
String headerPathOf(const String& folder, const String& baseName, const String& extension);
// For C++ (kind 1): folder + baseName + ".acc" for an "ah" module, ".cpp"
// otherwise; for every other kind the header path.
String sourcePathOf(const String& folder, const String& baseName, int32_t languageKind,
                    const String& moduleHeaderExtension);

// The #include lines of the module's text before its class, in order,
// each as written (without its line feed). Headers written from other
// text than the module's own (the delegation interface, the product-line
// interface) include them, so that what the class's declarations name is
// declared there too.
Array<String> includeLinesBeforeClass(const LayoutModule& module);

void writeHeads(ClassFileLayout& layout);
// The layer of module `index`: its class body in the header and its code
// after the class in the source.
void writeLayer(ClassFileLayout& layout, int32_t index);
void writeTails(ClassFileLayout& layout);
// Heads, every layer in order, tails.
void writeClassFile(ClassFileLayout& layout);

}  // namespace vexa
