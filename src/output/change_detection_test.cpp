// Tests of the per-class steps on their own: output times, the parse
// decision by module file times, and touching a dependant.
#include "output/change_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/module_sources.h"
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

TEST(ChangeDetection, ParseDecision) {
  struct Case {
    const char* name;
    int64_t header;  // module header time; 0: removed
    int64_t source;  // module source time
    bool rebuildAll;
    bool marked;
  } cases[] = {
      {"older", 1000, 1000, false, false},
      {"as old as the output", 2000, 1000, false, false},
      {"header newer", 2001, 1000, false, true},
      {"source newer, not looked at", 1000, 3000, false, false},
      {"header unreadable", 0, 1000, false, true},
      {"rebuild all", 1000, 1000, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OneModule m;
    if (k.header)
      ASSERT_TRUE(setWriteTime(m.header.c_str(), FileTime(k.header)));
    else
      ASSERT_TRUE(removeFile(m.header.c_str()));
    ASSERT_TRUE(setWriteTime(m.source.c_str(), FileTime(k.source)));
    m.project.rebuildAll = k.rebuildAll;
    EXPECT_TRUE(needsComposing(m.project, m.c, m.generation));
    EXPECT_EQ(m.c.marks.marked, k.marked);
    EXPECT_EQ(m.generation.calls.size(), k.marked ? 2u : 0u);  // parse and link
    // Marked once, the class is not looked at again.
    m.generation.calls.clear();
    EXPECT_TRUE(needsComposing(m.project, m.c, m.generation));
    EXPECT_TRUE(m.generation.calls.empty());
  }
  OneModule m;
  ASSERT_TRUE(setWriteTime(m.header.c_str(), FileTime(2000, 1)));  // a nanosecond later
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
