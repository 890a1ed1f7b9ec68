// Tests of incremental runs through the compiler run, with a stand-in for
// the generator: what a rerun parses and composes, which outputs keep their
// times, which dependants are touched, and the count lines.
#include "driver/compiler_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/composer.h"
#include "output/test_generation.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

class TestComposer : public Composer {
public:
  void setProgramTime(FileTime time) { programTime_ = time; }
};

const FileTime kSources(1000000000, 0);  // the sources, the equation and the program
const FileTime kOutputs(1000000100, 250000000);

// What a run prints that finds nothing to parse, compose or touch.
const char kNothingDone[] =
    "parsing..\n"
    "transforming..\n"
    "0 files appended (0 changed)\n"
    "0 files generated (0 + 0 dependent)\n";

std::string origin(std::string path) {
  return path;
}

// Feature F holds the classes A, B and C. A's source includes B; C's
// header includes A. Each run is a new process: a new composer over the
// same tree, with the generator's texts as the test sets them.
struct Product {
  Product() {
    tree.file("src/p.equation", "F\n");
    for (const char* c : {"A", "B", "C"}) tree.file(std::string("src/F/") + c + ".h", "");
    generated["A"] = TestClass{"A header", "A source", {}, {"B"}};
    generated["B"] = TestClass{"B header", "B source", {}, {}};
    generated["C"] = TestClass{"C header", "C source", {"A"}, {}};
  }
  std::string out(const std::string& name) const { return tree.path("src/.output.p/" + name); }
  std::string module(const std::string& name) const { return tree.path("src/F/" + name + ".h"); }
  FileTime timeOf(const std::string& path) const {
    FileInfo info;
    return info.fill(path.c_str()) ? info.modificationTime : FileTime();
  }
  std::string read(const std::string& path) const {
    String text;
    return readWholeFile(path.c_str(), text) ? str(text) : "<missing>";
  }
  // Everything of the product has its time: sources older than outputs.
  void settle() {
    for (const std::string& f : {tree.path("src/p.equation"), module("A"), module("B"), module("C")})
      ASSERT_TRUE(setWriteTime(f.c_str(), kSources));
    for (const char* c : {"A", "B", "C"})
      for (const char* ext : {".h", ".cpp"}) ASSERT_TRUE(setWriteTime(out(std::string(c) + ext).c_str(), kOutputs));
  }
  // An edit of the module's text, which then gets the time given.
  void edit(const char* name, const FileTime& time) {
    std::string path = module(name);
    std::string text = read(path) + "// edited\n";
    tree.file("src/F/" + std::string(name) + ".h", text);
    ASSERT_TRUE(setWriteTime(path.c_str(), time));
  }
  // A new time, the text as it was.
  void touch(const char* name, const FileTime& time) { ASSERT_TRUE(setWriteTime(module(name).c_str(), time)); }

  // One run; returns its standard output.
  std::string run() {
    TestComposer composer;
    composer.setProgramTime(kSources);
    TestGeneration generation;
    generation.classes = generated;
    composer.setGeneration(&generation);
    ConsoleCapture capture;
    EXPECT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
    composer.start();
    failed = composer.hasErrors();
    calls = generation.calls;
    return str(capture.out());
  }

  TestTree tree;
  std::map<std::string, TestClass> generated;
  std::vector<std::string> calls;
  bool failed = false;
};

TEST(IncrementalRun, FirstRunComposesEverythingAndRecordsDependencies) {
  Product p;
  EXPECT_EQ(p.run(),
            "equation changed after 0.. rebuilding complete sources\n"
            "parsing..\n"
            "transforming..\n"
            "0 files appended (0 changed)\n"
            "3 files generated (3 + 0 dependent)\n");
  EXPECT_FALSE(p.failed);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"parse A", "link A", "parse B", "link B", "parse C", "link C",
                                               "compose A", "compose B", "compose C", "write A", "write B",
                                               "write C"}));
  EXPECT_EQ(p.read(p.out("A.h")), "A header");
  EXPECT_EQ(p.read(p.out("A.dep")), "impl:B\n");
  EXPECT_EQ(p.read(p.out("B.dep")), "<missing>");  // names no other class
  EXPECT_EQ(p.read(p.out("C.dep")), "decl:A\n");
}

TEST(IncrementalRun, RerunsParseComposeAndTouchOnlyWhatChanged) {
  Product p;
  p.run();
  p.settle();

  // Nothing changed: nothing parsed, composed or written; every time stays.
  EXPECT_EQ(p.run(), kNothingDone);
  EXPECT_TRUE(p.calls.empty());
  for (const char* f : {"A.h", "A.cpp", "B.h", "B.cpp", "C.h", "C.cpp"}) EXPECT_EQ(p.timeOf(p.out(f)), kOutputs) << f;
  // B only touched, later or earlier: its bytes are the same, nothing is
  // parsed.
  for (FileTime time : {FileTime(kOutputs.seconds + 5), FileTime(kSources.seconds - 5)}) {
    p.touch("B", time);
    EXPECT_EQ(p.run(), kNothingDone);
    EXPECT_TRUE(p.calls.empty());
  }

  // B edited, within the same second as the outputs' time but later, and
  // its header comes out different: A, whose source includes B, is touched
  // without being composed; C does not depend on B.
  p.edit("B", FileTime(kOutputs.seconds, kOutputs.nanoseconds + 1));
  p.generated["B"].header = "B header 2";
  FileTime before = FileTime::now();
  before.seconds -= 1;  // files are stamped from a coarser clock that may lag by a tick
  EXPECT_EQ(p.run(),
            "parsing..\n"
            "transforming..\n"
            "0 files appended (0 changed)\n"
            "touch-dep: " + p.out("A") + " (A)\n"
            "2 files generated (1 + 1 dependent)\n");  // the sum first
  EXPECT_EQ(p.calls, (std::vector<std::string>{"parse B", "link B", "compose B", "write B"}));
  EXPECT_GE(p.timeOf(p.out("A.cpp")), before);
  EXPECT_EQ(p.timeOf(p.out("A.h")), kOutputs);
  EXPECT_EQ(p.timeOf(p.out("C.cpp")), kOutputs);
  EXPECT_EQ(p.read(p.out("B.h")), "B header 2");

  // B edited again, its generated texts the same: both keep their times,
  // nothing is touched.
  p.settle();
  p.edit("B", FileTime(kOutputs.seconds + 1));
  EXPECT_EQ(p.run(),
            "parsing..\n"
            "transforming..\n"
            "0 files appended (0 changed)\n" +
                origin(p.out("B.h")) + " : info: no changes found\n" + origin(p.out("B.cpp")) +
                " : info: no changes found\n"
                "1 files generated (1 + 0 dependent)\n");
  EXPECT_EQ(p.timeOf(p.out("B.h")), kOutputs);
  EXPECT_EQ(p.timeOf(p.out("B.cpp")), kOutputs);
  EXPECT_EQ(p.timeOf(p.out("A.cpp")), kOutputs);
  // B's header kept a time older than its module: the next run, with
  // nothing changed since, parses and composes nothing, and every time
  // stays.
  EXPECT_EQ(p.read(p.out("B.dep")), "<missing>");
  EXPECT_EQ(p.run(), kNothingDone);
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(p.timeOf(p.out("B.h")), kOutputs);
  EXPECT_EQ(p.timeOf(p.out("B.cpp")), kOutputs);
  // Edited again later: composed again.
  p.edit("B", FileTime(kOutputs.seconds + 1, 1));
  p.run();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"parse B", "link B", "compose B", "write B"}));
  EXPECT_EQ(p.read(p.out("B.dep")), "<missing>");
  // Edited with its time set back to the one it had: composed again.
  p.edit("B", FileTime(kOutputs.seconds + 1, 1));
  p.run();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"parse B", "link B", "compose B", "write B"}));

  // A and B edited; A's texts stay, B's header changes. A was composed and
  // depends on B's changed header: it keeps the new time of its header.
  p.settle();
  p.edit("A", FileTime(kOutputs.seconds + 1));
  p.edit("B", FileTime(kOutputs.seconds + 2));
  p.generated["B"].header = "B header 3";
  EXPECT_EQ(p.run(),
            "parsing..\n"
            "transforming..\n"
            "0 files appended (0 changed)\n"
            "2 files generated (2 + 0 dependent)\n");
  EXPECT_GT(p.timeOf(p.out("A.h")), kOutputs);
  EXPECT_EQ(p.read(p.out("A.dep")), "impl:B\n");
}

TEST(IncrementalRun, MissingOutputOrTouchedEquationRebuilds) {
  Product p;
  p.run();
  p.settle();
  ASSERT_TRUE(removeFile(p.out("C.h").c_str()));
  std::string out = p.run();
  EXPECT_EQ(out.substr(0, out.find("parsing..")), "");  // C alone: no full rebuild
  EXPECT_EQ(p.calls, (std::vector<std::string>{"parse C", "link C", "compose C", "write C"}));

  // A touched equation whose text is the same rebuilds nothing.
  p.settle();
  ASSERT_TRUE(setWriteTime(p.tree.path("src/p.equation").c_str(), kOutputs));
  p.calls.clear();
  out = p.run();
  EXPECT_EQ(out.substr(0, out.find("parsing..")), "");
  EXPECT_TRUE(p.calls.empty());

  // An edited one rebuilds everything, even with its old time back; the
  // outputs that come out the same keep their times.
  p.settle();
  p.tree.file("src/p.equation", "F\n\n");
  ASSERT_TRUE(setWriteTime(p.tree.path("src/p.equation").c_str(), kSources));
  out = p.run();
  EXPECT_EQ(out.substr(0, out.find("parsing..")),
            "equation changed after 1000000100.. rebuilding complete sources\n");
  EXPECT_NE(out.find("3 files generated (3 + 0 dependent)\n"), std::string::npos);
  for (const char* c : {"A", "B", "C"})
    for (const char* ext : {".h", ".cpp"}) EXPECT_EQ(p.timeOf(p.out(std::string(c) + ext)), kOutputs) << c << ext;
}

TEST(IncrementalRun, RecursiveDeclarationsAreReportedOnce) {
  Product p;
  p.generated["A"] = TestClass{"A header", "A source", {"B"}, {}};
  p.generated["B"] = TestClass{"B header", "B source", {"A"}, {}};
  p.run();
  EXPECT_FALSE(p.failed);  // first run: every header is new, no closure needed
  EXPECT_EQ(p.read(p.out("A.dep")), "decl:B\n");
  EXPECT_EQ(p.read(p.out("B.dep")), "decl:A\n");
  p.settle();
  std::string out = p.run();
  EXPECT_EQ(out,
            "parsing..\n"
            "transforming..\n"
            "0 files appended (0 changed)\n"
            "A : error: there is a recursive dependency\n"
            "0 files generated (0 + 0 dependent)\n");
  EXPECT_TRUE(p.failed);
}

TEST(IncrementalRun, RefinementFirstIsNotComposed) {
  Product p;
  p.generated["B"].refinement = true;
  std::string out = p.run();
  EXPECT_NE(out.find(origin(p.module("B")) + " : warning: first module in hierarchy is refinement\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("2 files generated (2 + 0 dependent)\n"), std::string::npos) << out;
  EXPECT_EQ(p.read(p.out("B.h")), "<missing>");
}

TEST(IncrementalRun, AFailedParseStopsTheRun) {
  Product p;
  TestComposer composer;
  TestGeneration generation;
  generation.classes = p.generated;
  generation.parses = false;
  composer.setGeneration(&generation);
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(p.tree.path("src/p").c_str())));
  composer.start();
  EXPECT_TRUE(composer.hasErrors());
  EXPECT_EQ(generation.calls, (std::vector<std::string>{"parse A"}));
}

}  // namespace
}  // namespace vexa
