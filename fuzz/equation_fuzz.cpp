// Fuzz harness of the equation reader: the input is an equation file,
// optionally followed by further equation files it may import, each
// starting with a line "=== <name>" (written as <name>.equation beside
// it, name letters, digits and "_"). The first file is loaded as a run
// loads its equation, imports, cycles and repeated features included;
// then, as the eq option does, the second file is imported ahead of the
// entries, and a derived entry is inserted and removed again.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/array.h"
#include "fuzz_support.h"
#include "platform/temp_folder.h"
#include "project/equation.h"
#include "project/equation_entry.h"

namespace {

using namespace vexa;

constexpr size_t kMaxImports = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietConsole();
  // The folder's name must not hold the word the reader looks for to
  // decide whether to append the extension.
  const TempFolder& root = fuzz::scratchFolder("vexa-fuzz-eq");
  if (!root.ok()) return 0;

  std::vector<fuzz::InputPart> parts = fuzz::splitParts(data, size, kMaxImports);
  // Text before the first "=== " line is the main file; without any, the
  // first named part is.
  std::vector<std::string> written;
  std::vector<std::string> names;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = i == 0 && parts[i].name.empty() ? "main" : fuzz::safeName(parts[i].name, "x");
    std::string path = std::string(root.root().Text()) + "/" + name + ".equation";
    if (!fuzz::writeFile(path, parts[i].text)) continue;
    written.push_back(path);
    names.push_back(name);
  }
  if (names.empty()) return 0;

  {
    Equation equation;
    String path = root.path(names[0].c_str());
    if (equation.load(path)) {
      Array<String> configNames;
      equation.configNames(configNames);
      for (const EquationEntry* entry : equation.entries) {
        (void)entry->bindingUnitName();
        (void)entry->isMeta();
        if (!equation.contains(entry->name.Text())) abort();
      }
      if (names.size() > 1) {
        String text(names[1].c_str());
        text += " as .";
        equation.import(equation.path, text, true);
      }
      auto* derived = new EquationEntry();
      derived->name = "derived.feature";
      derived->plainName = derived->name;
      derived->derived = true;
      int32_t before = equation.entries.Count();
      equation.insertAfter(derived, before > 0 ? equation.entries[0] : nullptr);
      equation.removeDerived();
      if (equation.entries.Count() != before) abort();
    }
  }
  for (const std::string& path : written) unlink(path.c_str());
  return 0;
}
