// DelegationInterfaceWriter: the header that stands for a class whose
// modules lie in several binding units. The class's own name becomes an
// abstract interface, made from the template "DelegationInterface"; its
// layers derive from the decorator base the template declares, and the
// interface lists one decorator method per method the layers offer. The
// writer collects, while the class's modules are composed, the bases
// that left the layer heads and the decorator methods, and writes the
// header once the layers are written.
#pragma once

#include <functional>

#include "codegen/include_filter.h"
#include "codegen/writer_options.h"
#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class GeneratedFile;

class TemplateStore;

// The filled template: the text, in which the first "<INCLUDES>" marks
// where the includes go, and the include lines of the product-line type
// and the bases (already put in front of that mark).
struct DelegationInterfaceText {
  String text;
  String includeText;
};

// What the instantiation takes from the product.
struct DelegationInterfaceFacts {
  String templateText;     // the "DelegationInterface" template; empty when missing
  String productLineType;  // the equation's name
  bool runtimeAdapt = false;
  // Whether a class name is a class of the product with several class
  // files (it has a delegation interface of its own).
  std::function<bool(const String&)> isLayered;
  // The #include lines of the class's modules, written where the
  // includes go, so that the header declares what the methods'
  // declarations name.
  Array<String> moduleIncludes;
};

class DelegationInterfaceWriter {
public:
  explicit DelegationInterfaceWriter(const String& className) : className(className) {}

  // Forgets what an earlier composition of the class collected.
  void reset();

  // A base that left a layer's head: "access name" for the base clause.
  // A name given again is not added twice.
  void addBase(const char* access, const String& name);
  // interfaceMethods gets a tab, the text and a line break.
  void addInterfaceMethod(const String& text);
  // Enters a decorator method's key; false when it was entered before.
  bool enterGeneratedMethod(const String& key);

  // Fills the template (see the steps in the source); collects nothing.
  DelegationInterfaceText instantiate(const DelegationInterfaceFacts& facts) const;

  // Writes the header at path: the guard of its file name, the filled
  // text up to its first "<INCLUDES>", then the includes of the class's
  // layers (headerIncludes through the filter), the namespace and the
  // forward declarations, then the text after the mark, and the guard's
  // end. A template without the mark gets the include lines of the
  // product-line type and the bases and the computed ones right after the
  // guard; without a template the header holds only the guard, the
  // computed includes, the namespace and the forward declarations.
  // Answers the file written (the registry's, until the run's end).
  GeneratedFile* write(const String& path, const DelegationInterfaceFacts& facts,
                       const Array<String>& headerIncludes, const Array<String>& forwardDeclarations,
                       const WriterOptions& options, const IncludeNames* filter) const;

  String className;
  String interfaceMethods;
  Array<String> baseSpecifiers;  // "access name"
  Array<String> baseNames;       // the names of baseSpecifiers, in order

private:
  HashMap<bool> generatedMethods_;
};

// The access word of a base's access kind: 1 public, 2 private,
// 3 protected, 4 mixin; public for any other.
const char* baseAccessWord(int32_t access);

}  // namespace vexa
