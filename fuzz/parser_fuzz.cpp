// Fuzz harness of the parser with the module checks: the input is a small
// product, files separated by lines "=== <feature>/<Name>.<ext>" (feature
// 0, 1 or 2 by its first digit, Name letters, digits and "_", ext one of
// the source extensions, "h" otherwise). The files are written into
// feature folders of a scratch folder, paired into modules by base name
// and registered with a project in feature order, as a run's folder scan
// does; then, as a run's parse step, every composed class's modules are
// parsed (main class, mixin expansion) until one fails, and every parsed
// module goes through the naming rules; the models are printed as the
// model dump prints them (source-like files' dumps go to the console, as
// in a run).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/message_stream.h"
#include "frontend/model_dump.h"
#include "frontend/model_parser.h"
#include "frontend/module_sources.h"
#include "frontend/scanner.h"
#include "fuzz_support.h"
#include "platform/temp_folder.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/module_parser.h"
#include "project/project.h"

namespace {

using namespace vexa;

constexpr size_t kMaxFiles = 8;
constexpr int kFeatures = 3;

const char* extensionOf(const std::string& given) {
  static const char* const kKnown[] = {"h", "cpp", "cc", "ah", "acc", "cs", "jak", "java"};
  for (const char* known : kKnown)
    if (given == known) return known;
  return "h";
}

struct FileName {
  int feature = 0;
  std::string base;
  std::string extension;
};

FileName parseName(const std::string& name) {
  FileName f;
  size_t slash = name.find('/');
  std::string rest = name;
  if (slash != std::string::npos) {
    for (size_t i = 0; i < slash; ++i)
      if (name[i] >= '0' && name[i] <= '9') {
        f.feature = (name[i] - '0') % kFeatures;
        break;
      }
    rest = name.substr(slash + 1);
  }
  size_t dot = rest.rfind('.');
  f.base = fuzz::safeName(rest.substr(0, dot), "A");
  f.extension = extensionOf(dot == std::string::npos ? std::string() : rest.substr(dot + 1));
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietConsole();
  const TempFolder& root = fuzz::scratchFolder("vexa-fuzz-parser", {"f0", "f1", "f2"});
  if (!root.ok()) return 0;

  // The files, by feature, in the order given; a repeated path is one file.
  std::vector<std::string> written;
  std::vector<std::pair<int, std::string>> files;  // feature, path
  for (const fuzz::InputPart& part : fuzz::splitParts(data, size, kMaxFiles)) {
    FileName name = parseName(part.name);
    std::string path = std::string(root.root().Text()) + "/f" + std::to_string(name.feature) + "/" + name.base +
                       "." + name.extension;
    if (!fuzz::writeFile(path, part.text)) continue;
    bool known = false;
    for (const std::string& w : written) known = known || w == path;
    if (known) continue;
    written.push_back(path);
    files.emplace_back(name.feature, path);
  }

  MessageStream messages;
  messages.setMuted(true);
  Scanner scanner(&messages);
  ModelParser parser;
  FrontEnd frontEnd;
  frontEnd.messages = &messages;
  frontEnd.scanner = &scanner;
  frontEnd.parser = &parser;

  std::vector<std::unique_ptr<EquationEntry>> entries;
  std::vector<std::unique_ptr<ModuleSources>> sources;  // outlive the project's modules
  {
    Project project;
    for (int k = 0; k < kFeatures; ++k) {
      auto* entry = new EquationEntry();
      entry->name = String(("f" + std::to_string(k)).c_str());
      entry->plainName = entry->name;
      entries.emplace_back(entry);
      String folder = root.path(("f" + std::to_string(k)).c_str());
      auto* feature = new Feature(&project, folder, entry);
      project.Append(feature);
      // Header and source of one base name make one module.
      std::map<std::string, ModuleSources*> modules;
      std::vector<ModuleSources*> order;
      for (const auto& [featureIndex, path] : files) {
        if (featureIndex != k) continue;
        std::string stem = path.substr(0, path.rfind('.'));
        ModuleSources*& m = modules[stem];
        if (!m) {
          m = new ModuleSources(&frontEnd, folder);
          sources.emplace_back(m);
          order.push_back(m);
        }
        m->add(String(path.c_str()));
      }
      for (ModuleSources* m : order) feature->addUnit(m);
    }

    // The parse step: by index, since mixin applications join the chain
    // while it is parsed; the first failure ends it.
    bool ok = true;
    for (auto& entry : project.classes) {
      ComposedClass& c = *entry.value;
      for (int32_t i = 0; ok && i < c.modules.Count(); ++i)
        if (!c.modules[i]->parsed) ok = parseModule(*c.modules[i]);
      if (!ok) break;
    }
    for (auto& entry : project.classes)
      for (Module* m : entry.value->modules) {
        if (!m->parsed) continue;
        checkNames(*m);
        // The declaration printer over the whole header model, as the
        // model dump and the decorator methods use it.
        if (m->sources && m->sources->header() && m->sources->header()->model())
          (void)modelDumpText(*m->sources->header()->model());
      }
  }
  releaseMixinSources();
  for (const std::string& path : written) unlink(path.c_str());
  return 0;
}
