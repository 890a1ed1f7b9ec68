// Benchmarks of incremental reruns: a run over a product whose outputs are
// all up to date, and one after a single module was touched, next to
// `ninja -n` on a build.ninja with one edge per class over the same files.
// Classes: range(0); lines in each method body: range(1), to show that a
// rerun does not depend on the size of the bodies. The generator is the
// test stand-in, so the figures are those of the run's own work: loading
// the equation, scanning the feature folders, reading the records and
// deciding per class.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "driver/composer.h"
#include "output/test_generation.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

constexpr int kFeatures = 10;

class BenchComposer : public Composer {
public:
  void setProgramTime(FileTime time) { programTime_ = time; }
};

// A product of n classes over ten features; class i is introduced in
// feature i % 10 and refined in the next one, each module with two
// methods of the given number of body lines. The first run has written
// every output; sources are older than outputs.
struct Product {
  Product(int classes, int bodyLines) : folder("vexa-bench") {
    root = folder.root().Text();
    std::ofstream equation(root + "/p.equation");
    for (int f = 0; f < kFeatures; ++f) equation << "F" << f << "\n";
    std::string body;
    for (int l = 0; l < bodyLines; ++l) body += "    total += " + std::to_string(l) + " * value;\n";
    std::ofstream ninja(root + "/build.ninja");
    ninja << "rule compose\n  command = touch $out\n";
    for (int i = 0; i < classes; ++i) {
      std::string name = "Class" + std::to_string(i);
      std::string inputs;
      for (int k = 0; k < 2; ++k) {
        std::string dir = root + "/F" + std::to_string((i + k) % kFeatures);
        std::string path = dir + "/" + name + ".h";
        std::filesystem::create_directories(dir);
        std::ofstream file(path);
        file << (k ? "refines class " : "class ") << name << " {\n";
        for (const char* m : {"first", "second"})
          file << "  int " << m << "(int value) {\n    int total = 0;\n" << body << "    return total;\n  }\n";
        file << "};\n";
        inputs += " " + path;
        modules.push_back(path);
      }
      ninja << "build out/" << name << ".h out/" << name << ".cpp: compose" << inputs << "\n";
      generated[name] = TestClass{"// header of " + name + "\n", "// source of " + name + "\n", {},
                                  i > 0 ? std::vector<std::string>{"Class" + std::to_string(i - 1)}
                                        : std::vector<std::string>{}};
    }
    ninja.close();
    devNull = fopen("/dev/null", "w");
    run();
    for (const std::string& path : modules) setWriteTime(path.c_str(), FileTime(1000000000));
    setWriteTime((root + "/p.equation").c_str(), FileTime(1000000000));
    std::system(("cd " + root + " && mkdir -p out && ninja -n >/dev/null 2>&1 && ninja >/dev/null 2>&1").c_str());
  }
  ~Product() { fclose(devNull); }

  void run() {
    Console::redirect(devNull, devNull);
    BenchComposer composer;
    composer.setProgramTime(FileTime(1000000000));
    TestGeneration generation;
    generation.classes = generated;
    composer.setGeneration(&generation);
    composer.loadEquation(String((root + "/p").c_str()));
    composer.start();
    Console::redirect(nullptr, nullptr);
  }

  TempFolder folder;
  std::string root;
  std::vector<std::string> modules;
  std::map<std::string, TestClass> generated;
  FILE* devNull = nullptr;
};

// One product per size, made at the first use and kept.
Product& productFor(int classes, int bodyLines) {
  static std::map<std::pair<int, int>, std::unique_ptr<Product>> products;
  std::unique_ptr<Product>& p = products[{classes, bodyLines}];
  if (!p) p = std::make_unique<Product>(classes, bodyLines);
  return *p;
}

void BM_NoChangeRerun(benchmark::State& state) {
  Product& p = productFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) p.run();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RerunAfterTouchingOneModule(benchmark::State& state) {
  Product& p = productFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string& module = p.modules[p.modules.size() / 2];
  for (auto _ : state) {
    state.PauseTiming();
    setWriteTime(module.c_str(), FileTime::now());
    state.ResumeTiming();
    p.run();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NinjaNoOp(benchmark::State& state) {
  Product& p = productFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::string command = "cd " + p.root + " && ninja -n >/dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int classes : {200, 2000})
    for (int lines : {2, 200}) b->Args({classes, lines});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NoChangeRerun)->Apply(Sizes);
BENCHMARK(BM_RerunAfterTouchingOneModule)->Apply(Sizes);
BENCHMARK(BM_NinjaNoOp)->Apply(Sizes);

}  // namespace
}  // namespace vexa

BENCHMARK_MAIN();
