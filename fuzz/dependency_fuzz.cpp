// Fuzz harness of the dependency records: the input holds the ".dep"
// files of the classes A to E of a project, each starting with a line
// "=== <class>" (an unknown name stands for A); the first byte also says
// which classes' headers changed in this run. The records are read back
// from their files as a run reads them, closures are worked out (cycles
// included) and every class is asked whether a header it depends on
// changed. Then each record is written as a run writes it and read back
// into a fresh class: the names must come back as they were.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "output/class_generation.h"
#include "output/dependency_closure.h"
#include "output/dependency_file.h"
#include "platform/temp_folder.h"
#include "project/composed_class.h"
#include "project/project.h"

namespace {

using namespace vexa;

const char* const kClasses[] = {"A", "B", "C", "D", "E"};
constexpr int kClassCount = 5;

// A header whose change is given.
class GivenOutput : public GeneratedOutput {
public:
  GivenOutput(const String& path, bool changed) : path_(path), changed_(changed) {}
  const String& path() const override { return path_; }
  bool changed() override { return changed_; }
  void restoreTime() override {}

private:
  String path_;
  bool changed_;
};

// The generation as change detection sees it: one class file per class,
// whose header changed or not.
class GivenGeneration : public ClassGeneration {
public:
  explicit GivenGeneration(uint8_t changedBits) : changedBits_(changedBits) {}
  ~GivenGeneration() override {
    for (GivenOutput* o : outputs_) delete o;
  }
  String headerPath(ComposedClass& c) override {
    String path = c.record.basePath;
    path += ".h";
    return path;
  }
  int32_t classFileCount(ComposedClass&) override { return 1; }
  GeneratedOutput* headerFile(ComposedClass& c, int32_t) override {
    int index = c.name.IsEmpty() ? 0 : c.name.Text()[0] - 'A';
    auto* output = new GivenOutput(headerPath(c), ((changedBits_ >> index) & 1) != 0);
    outputs_.push_back(output);
    return output;
  }
  GeneratedOutput* sourceFile(ComposedClass&, int32_t) override { return nullptr; }
  bool parseModule(Module&) override { return true; }
  void linkFunctions(ComposedClass&) override {}
  bool firstModuleIsRefinement(ComposedClass&) override { return false; }
  void composeModules(ComposedClass&) override {}
  void writeClassFiles(ComposedClass&) override {}
  void formClassFiles(ComposedClass&) override {}
  void decideProductLine(ComposedClass&) override {}
  void buildProductLineMembers(ComposedClass&) override {}
  void printStatistics(Project&) override {}
  void closeGeneratedFiles() override {}

private:
  uint8_t changedBits_;
  std::vector<GivenOutput*> outputs_;
};

std::set<std::string> names(const HashMap<bool>& set, const String& own) {
  std::set<std::string> out;
  for (const auto& entry : set)
    if (entry.key != own) out.insert(std::string(entry.key.Text(), entry.key.Length()));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietConsole();
  const TempFolder& root = fuzz::scratchFolder("vexa-fuzz-dep");
  if (!root.ok() || size == 0) return 0;
  uint8_t changedBits = data[0];

  std::vector<std::string> written;
  Project project;
  for (const char* name : kClasses) {
    ComposedClass*& c = project.classes.Slot(name);
    c = new ComposedClass(String(name));  // the project deletes it
    c->record.outputFolder = root.root();
    c->record.outputFolder += "/";
    c->record.basePath = c->record.outputFolder;
    c->record.basePath += name;
    written.push_back(std::string(c->record.basePath.Text()) + ".dep");
    unlink(written.back().c_str());
  }
  for (const fuzz::InputPart& part : fuzz::splitParts(data + 1, size - 1, kClassCount)) {
    std::string name = "A";
    for (const char* known : kClasses)
      if (part.name == known) name = known;
    fuzz::writeFile(std::string(root.root().Text()) + "/" + name + ".dep", part.text);
  }

  for (auto& entry : project.classes) readDependencies(*entry.value);
  GivenGeneration generation(changedBits);
  for (auto& entry : project.classes) computeClosure(project, *entry.value);
  for (auto& entry : project.classes) {
    entry.value->record.closureDone = false;
    entry.value->record.closure.Clear();
  }
  for (auto& entry : project.classes) dependenciesChanged(project, *entry.value, generation);

  // What a run writes, the next run reads back.
  for (auto& entry : project.classes) {
    ComposedClass& c = *entry.value;
    writeDependencies(c);
    ComposedClass again(c.name);
    again.record.basePath = c.record.basePath;
    readDependencies(again);
    if (names(again.record.declNames, c.name) != names(c.record.declNames, c.name) ||
        names(again.record.implNames, c.name) != names(c.record.implNames, c.name)) {
      fprintf(stderr, "the names of class %s did not come back as written\n", c.name.Text());
      abort();
    }
  }
  for (const std::string& path : written) unlink(path.c_str());
  return 0;
}
