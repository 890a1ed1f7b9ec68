// Tests of the per-class steps on their own: output times, the parse
// decision by the module files' bytes, and touching a dependant.
#include "output/change_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/module_sources.h"
#include "output/source_stamps.h"
#include "output/test_generation.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

TEST(ChangeDetection, OutputTime) {
  TestTree tree;
  TestGeneration generation;
  ComposedClass c{String("A")};
  EXPECT_EQ(classOutputTime(generation, c), FileTime(1));  // names no header
  c.record.basePath = String(tree.path("A").c_str());
  EXPECT_EQ(classOutputTime(generation, c), FileTime());  // cannot be read
  std::string header = tree.file("A.h", "x");
  ASSERT_TRUE(setWriteTime(header.c_str(), FileTime(5000, 7)));
  EXPECT_EQ(classOutputTime(generation, c), FileTime(5000, 7));
}

// Class A of one module with a header and a source file, output A.h.
struct OneModule {
  OneModule() : sources(nullptr, String("")) {
    header = tree.file("F/A.h", "");
    source = tree.file("F/A.cpp", "");
    sources.add(String(header.c_str()));
    sources.add(String(source.c_str()));
    module = new Module(&sources, nullptr);
    c.modules.Append(module);
    c.record.basePath = String(tree.path("out/A").c_str());
    output = tree.file("out/A.h", "");
    setWriteTime(output.c_str(), FileTime(2000));
    setWriteTime(header.c_str(), FileTime(1000));
    setWriteTime(source.c_str(), FileTime(1000));
  }
  ~OneModule() { delete module; }

  TestTree tree;
  std::string header, source, output;
  ModuleSources sources;
  Module* module;
  ComposedClass c{String("A")};
  Project project;
  TestGeneration generation;
};

// The record of the class made from its files as they are now, as an
// earlier run leaves it.
void recordNow(OneModule& m) {
  sourcesChanged(m.project, m.c);
  recordFoundSources(m.project, m.c);
  // The next run reads the files again (the module is of no feature).
  forgetModuleTimes(m.project);
  m.module->filesRead = false;
}

// The decision goes by the files' bytes; a time or size that differs from
// the record, earlier or later, only makes them looked at.
TEST(ChangeDetection, ParseDecisionByContent) {
  const int64_t future = FileTime::now().seconds + 3600;
  struct Case {
    const char* name;
    int64_t recorded;  // the header's time when the record was made
    void (*edit)(OneModule&);
    bool marked;
  } cases[] = {
      {"nothing changed", 1000, [](OneModule&) {}, false},
      {"header touched later", 1000, [](OneModule& m) { setWriteTime(m.header.c_str(), FileTime(3000)); }, false},
      {"header touched earlier", 1000, [](OneModule& m) { setWriteTime(m.header.c_str(), FileTime(500)); }, false},
      {"header edited, its time set back", 1000,
       [](OneModule& m) {
         m.tree.file("F/A.h", "class B {};\n");
         setWriteTime(m.header.c_str(), FileTime(1000));
       },
       true},
      {"source edited, its time set back", 1000,
       [](OneModule& m) {
         m.tree.file("F/A.cpp", "int y;\n");
         setWriteTime(m.source.c_str(), FileTime(1000));
       },
       true},
      {"header removed", 1000, [](OneModule& m) { removeFile(m.header.c_str()); }, true},
      {"rebuild all", 1000, [](OneModule& m) { m.project.rebuildAll = true; }, true},
      {"other options", 1000, [](OneModule& m) { m.project.outputShape = 1; }, true},
      // A time in the future was recorded, but is not trusted: an edit
      // that leaves the same size and time is still seen.
      {"edited within a future time", future,
       [](OneModule& m) {
         m.tree.file("F/A.h", "class B {};\n");
         setWriteTime(m.header.c_str(), FileTime(FileTime::now().seconds + 3600));
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OneModule m;
    m.tree.file("F/A.h", "class A {};\n");
    m.tree.file("F/A.cpp", "int x;\n");
    ASSERT_TRUE(setWriteTime(m.header.c_str(), FileTime(k.recorded == future ? future : k.recorded)));
    ASSERT_TRUE(setWriteTime(m.source.c_str(), FileTime(1000)));
    recordNow(m);
    if (k.recorded == future) {
      // The same time again, as the edit below gives it.
      ASSERT_TRUE(setWriteTime(m.header.c_str(), FileTime(FileTime::now().seconds + 3600)));
      recordNow(m);
    }
    k.edit(m);
    EXPECT_TRUE(needsComposing(m.project, m.c, m.generation));
    EXPECT_EQ(m.c.marks.marked, k.marked);
    EXPECT_EQ(m.generation.calls.size(), k.marked ? 2u : 0u);  // parse and link
    // Marked once, the class is not looked at again.
    m.generation.calls.clear();
    EXPECT_TRUE(needsComposing(m.project, m.c, m.generation));
    EXPECT_TRUE(m.generation.calls.empty());
  }
  // No record (an output folder of an older vexa): composed again.
  OneModule m;
  EXPECT_TRUE(needsComposing(m.project, m.c, m.generation));
  EXPECT_TRUE(m.c.marks.marked);
}

TEST(ChangeDetection, TouchSetsTheSourceTimeAndCreatesNothing) {
  TestTree tree;
  ComposedClass c{String("A")};
  c.record.basePath = String(tree.path("A").c_str());
  ConsoleCapture capture;
  touch(c);
  EXPECT_EQ(str(capture.out()), "touch-dep: " + tree.path("A") + " (A)\n");
  EXPECT_FALSE(tree.exists("A.cpp"));

  std::string source = tree.file("A.cpp", "x");
  ASSERT_TRUE(setWriteTime(source.c_str(), FileTime(1000)));
  // The host stamps files from a coarse clock that may lag the fine one by a
  // tick, so "now" is taken a second early.
  FileTime before = FileTime::now();
  before.seconds -= 1;
  touch(c);
  FileInfo info;
  ASSERT_TRUE(info.fill(source.c_str()));
  EXPECT_GE(info.modificationTime, before);
}

TEST(ChangeDetection, ADependantWithoutSourceIsCountedAnyway) {
  TestTree tree;
  Project project;
  ComposedClass*& a = project.classes.Slot("A");
  a = new ComposedClass(String("A"));
  a->record.basePath = String(tree.path("A").c_str());
  a->record.implNames.Slot("B") = true;
  ComposedClass*& b = project.classes.Slot("B");
  b = new ComposedClass(String("B"));
  b->record.basePath = String(tree.path("B").c_str());
  TestGeneration generation;
  generation.classes["B"].header = "new";
  b->marks.composed = true;
  generation.writeClassFiles(*b);
  ConsoleCapture capture;
  finishClass(project, *a, generation);
  EXPECT_EQ(project.dependentCount, 1);
  EXPECT_FALSE(tree.exists("A.cpp"));
  EXPECT_EQ(str(capture.out()), "touch-dep: " + tree.path("A") + " (A)\n");
}

}  // namespace
}  // namespace vexa
