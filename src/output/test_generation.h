// TestGeneration: a stand-in for the generator in tests of change
// detection and of the compiler run. Each class is given the texts of its
// header and source and the names its include sets hold; writing puts
// them into "<basePath>.h" and "<basePath>.cpp" the way generated files
// are written: the previous contents and time are taken first, and a file
// counts as changed when its text differs from the previous one. Every
// call is noted in `calls`; the run's other steps (class files, product
// line, statistics, closing, dynamic composition) only with everyStep.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/string.h"
#include "output/class_generation.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

class TestOutput : public GeneratedOutput {
public:
  TestOutput(const std::string& path, const std::string& text) : path_(path.c_str()) {
    FileInfo info;
    if (info.fill(path.c_str())) {
      previousTime_ = info.modificationTime;
      String previous;
      if (readWholeFile(path.c_str(), previous)) previous_.assign(previous.Text(), previous.Length());
    }
    writeWholeFile(path.c_str(), text.data(), static_cast<uint32_t>(text.size()));
    new_ = text;
  }
  const String& path() const override { return path_; }
  bool changed() override { return previous_ != new_; }
  void restoreTime() override {
    if (!previousTime_.isZero()) setWriteTime(path_.Text(), previousTime_);
  }

private:
  String path_;
  std::string previous_;
  std::string new_;
  FileTime previousTime_;
};

struct TestClass {
  std::string header;
  std::string source;  // empty: the class has no source file
  std::vector<std::string> declNames;
  std::vector<std::string> implNames;
  bool refinement = false;
};

class TestGeneration : public ClassGeneration {
public:
  std::map<std::string, TestClass> classes;  // by class name
  std::vector<std::string> calls;            // "parse A", "link A", "compose A", "write A"
  bool parses = true;
  // Also note "form A", "decide A", "members A", "statistics" (printed as
  // "*** statistics" too), "close" and "dynamic".
  bool everyStep = false;

  String headerPath(ComposedClass& c) override {
    if (c.record.basePath.IsEmpty()) return String();
    String path = c.record.basePath;
    path += ".h";
    return path;
  }
  int32_t classFileCount(ComposedClass&) override { return 1; }
  GeneratedOutput* headerFile(ComposedClass& c, int32_t) override { return find(headers_, c); }
  GeneratedOutput* sourceFile(ComposedClass& c, int32_t) override { return find(sources_, c); }
  bool parseModule(Module& module) override {
    calls.push_back("parse " + std::string(module.className.Text()));
    return parses;
  }
  void linkFunctions(ComposedClass& c) override { note("link", c); }
  bool firstModuleIsRefinement(ComposedClass& c) override { return classes[name(c)].refinement; }
  void composeModules(ComposedClass& c) override { note("compose", c); }
  void writeClassFiles(ComposedClass& c) override {
    note("write", c);
    const TestClass& t = classes[name(c)];
    std::string base(c.record.basePath.Text());
    headers_[name(c)] = std::make_unique<TestOutput>(base + ".h", t.header);
    if (!t.source.empty()) sources_[name(c)] = std::make_unique<TestOutput>(base + ".cpp", t.source);
    for (const std::string& n : t.declNames) c.record.declNames.Slot(n.c_str()) = true;
    for (const std::string& n : t.implNames) c.record.implNames.Slot(n.c_str()) = true;
  }

  void formClassFiles(ComposedClass& c) override { step("form", c); }
  void decideProductLine(ComposedClass& c) override { step("decide", c); }
  void buildProductLineMembers(ComposedClass& c) override { step("members", c); }
  void printStatistics(Project&) override {
    if (!everyStep) return;
    calls.push_back("statistics");
    fputs("*** statistics\n", Console::out());
  }
  void closeGeneratedFiles() override {
    if (everyStep) calls.push_back("close");
  }
  void composeDynamic(Project&) override {
    if (everyStep) calls.push_back("dynamic");
  }

private:
  void step(const char* what, const ComposedClass& c) {
    if (everyStep) note(what, c);
  }
  static std::string name(const ComposedClass& c) { return std::string(c.name.Text()); }
  void note(const char* step, const ComposedClass& c) { calls.push_back(std::string(step) + " " + name(c)); }
  TestOutput* find(std::map<std::string, std::unique_ptr<TestOutput>>& files, const ComposedClass& c) {
    auto it = files.find(name(c));
    return it == files.end() ? nullptr : it->second.get();
  }

  std::map<std::string, std::unique_ptr<TestOutput>> headers_;
  std::map<std::string, std::unique_ptr<TestOutput>> sources_;
};

}  // namespace vexa
