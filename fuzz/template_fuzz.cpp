// Fuzz harness of the code-template loader: the input holds template
// files, each starting with a line "=== <file name>" (letters, digits,
// "_" and "."; text before the first such line is "DelegationInterface.templ").
// They are written into the folder "general" of a scratch templates folder
// and loaded as the compiler loads its templates at start-up, with and
// without line directives (the first byte chooses); then every template
// the generators ask for is fetched and filled with every mark they
// replace.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codegen/template_marks.h"
#include "codegen/template_store.h"
#include "fuzz_support.h"
#include "platform/temp_folder.h"

namespace {

using namespace vexa;

constexpr size_t kMaxFiles = 6;

const char* const kTemplateNames[] = {
    "DelegationInterface", "layerImpl", "layerImplCpp", "layer_factorymethod_decl",
    "layer_factorymethod", "layer_factorymethod_delegation", "layer_create", "layer_create_dll",
    "PlCreate", "PlCreateImpl"};

// A file name of letters, digits, "_" and "." (not leading), at most 48.
std::string fileName(const std::string& given) {
  std::string out;
  for (char c : given) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                (c == '.' && !out.empty());
    if (keep && out.size() < 48) out += c;
  }
  return out.empty() ? std::string("DelegationInterface.templ") : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietConsole();
  const TempFolder& root = fuzz::scratchFolder("vexa-fuzz-templates", {"general"});
  if (!root.ok() || size == 0) return 0;
  bool noline = (data[0] & 1) != 0;

  std::vector<std::string> written;
  for (const fuzz::InputPart& part : fuzz::splitParts(data + 1, size - 1, kMaxFiles)) {
    std::string path = std::string(root.root().Text()) + "/general/" + fileName(part.name);
    if (fuzz::writeFile(path, part.text)) written.push_back(path);
  }

  TemplateStore store;
  store.load(root.root(), noline);
  for (const char* name : kTemplateNames) {
    if (!store.contains(name)) continue;
    String text = store.get(name);
    // Every stored line ends with a line feed.
    if (!text.IsEmpty() && text.Text()[text.Length() - 1] != '\n') abort();
    String filled = fillTemplate(
        text, {{kMarkBaseName, String("Shape")},
               {kMarkClassName, String("Circle")},
               {kMarkBaseClasses, String(": public Shape")},
               {kMarkIncludes, String("#include \"Shape.h\"\n")},
               {kMarkInterfaceName, String("IShape")},
               {kMarkInterfaceMethods, String("  virtual void draw() = 0;\n")},
               {kMarkLayerInterfaceName, String("ILayer")},
               {kMarkDecoratorName, String("Shape__Decorator")},
               {kMarkDecoratorMethods, String("  void draw() override { next->draw(); }\n")},
               {kMarkIfBase, String()},
               {kMarkIfNotBase, String()},
               {kMarkIfStoreObjects, String("//<IF_STORE_OBJECTS>")},
               {kMarkLayerNameSlash, String("Color")},
               {kMarkInterfaceNameSlash, String("IShape")},
               {kMarkLayerPrintNameSlash, String("Color")},
               {kMarkRoleCountSlash, String("2")},
               {kMarkFactoryMethodDeclsSlash, String("  Shape* Shape_Role();\n")},
               {kMarkGeneralFactoryMethodsSlash, String("<NAME /> <METHOD />")},
               {kMarkNameSlash, String("Shape")},
               {kMarkMethodSlash, String("Shape")},
               {kMarkIfMetaInfoSlash, String()},
               {kMarkIfDynamicLinkSlash, String()},
               {kMarkClassInterfaceSlash, String("IShape")},
               {kMarkMethodNameSlash, String("Shape_Role")},
               {kMarkCtorArgDeclSlash, String("int w, int h")},
               {kMarkCtorArgsSlash, String("w, h")},
               {kMarkBaseInterfaceSlash, String("IBase")},
               {kMarkClassNameSlash, String("Circle")},
               {kMarkIfSuperSlash, String()},
               {kMarkIfNotBaseSlash, String()},
               {kMarkMethodDeclSlash, String("void draw()")},
               {kMarkLayerShortName, String("Color")},
               {kMarkLayerName, String("Color")},
               {kMarkCreateLayerBody, String("  return 0;\n")},
               {kMarkAllFeatureNames, String("\"Base\", \"Color\"")}});
    (void)filled;
  }
  (void)store.get("NoSuchTemplate");  // the missing-template report
  for (const std::string& path : written) unlink(path.c_str());
  return 0;
}
