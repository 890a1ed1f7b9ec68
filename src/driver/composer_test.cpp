// Tests of the driver's start-up and equation loading.
#include "driver/composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/log_writer.h"
#include "diagnostics/message_stream.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "output/test_generation.h"
#include "project/appended_file.h"
#include "driver/option_registry.h"
#include "frontend/module_sources.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

// Composer's constructor is protected, so deriving from it is what lets a test hold a composer of
// its own. Each one makes its own Project, whereas instance() gives one object that lives until
// the process ends and would carry modules from test to test.
class TestComposer : public Composer {
public:
  TestComposer() = default;
  // decideRebuild compares this time with the newest output, and a zero time there forces a full
  // rebuild. Tests that skip init set it here.
  void setProgramTime(FileTime time) { programTime_ = time; }
};

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged
// meanwhile. The closing null follows the convention for argv and is not counted in argc, which
// callers take from args.size().
std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Parses the arguments into the composer's options as the program does
// (the program as called first, "vexa" unless given).
void parseOptions(Composer& composer, std::vector<std::string> args, const char* program = "vexa") {
  args.insert(args.begin(), program);
  std::vector<char*> argv = argvOf(args);
  OptionRegistry registry;
  ASSERT_TRUE(registry.parse(static_cast<int>(args.size()), argv.data(), composer.options()));
}

// Copies by length rather than up to a null character, and gives gtest a type it can compare and
// print.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

// The program's start-up: the command line parsed, then init.
bool initWith(Composer& composer, std::vector<std::string> args) {
  parseOptions(composer, args, VEXA_BINARY);
  return composer.init(false);
}

TEST(Composer, InitRecordsProgramAndSwitchesGpp) {
  {
    TestComposer composer;
    ConsoleCapture capture;
    EXPECT_TRUE(initWith(composer, {"-noline", "product"}));
    EXPECT_STREQ(capture.out().Text(), "");
    EXPECT_FALSE(composer.options().gpp);
    EXPECT_STREQ(composer.options().programArgument.Text(), VEXA_BINARY);
    EXPECT_FALSE(composer.programPath().IsEmpty());
    EXPECT_FALSE(composer.programTime().isZero());
    std::string templates(composer.templatesFolder().Text());
    EXPECT_EQ(templates.substr(templates.size() - 14), "/codetemplates");
  }
  // The flag, the flag with a value (which the flag ignores), and the key
  // in capitals on an argument without a dash.
  for (std::vector<std::string> args : {std::vector<std::string>{"-gpp", "product"},
                                        {"-gpp=yes", "product"},
                                        {"GPP=1", "-noline", "product"}}) {
    SCOPED_TRACE(args[0]);
    TestComposer composer;
    ConsoleCapture capture;
    EXPECT_TRUE(initWith(composer, args));
    EXPECT_STREQ(capture.out().Text(), "using gpp settings\n");
    EXPECT_TRUE(composer.options().gpp);
  }
}

// Modules are keyed by folder and base name, without the extension. The test creates the two
// folders but writes none of the files it names, so the pairing rests on the paths.
TEST(Composer, AddFilePairsHeaderAndSourceOfOneFolderAndName) {
  TestTree tree;
  tree.folder("f");
  tree.folder("g");
  TestComposer composer;
  std::string f = tree.path("f");
  ModuleSources* shape = composer.addFile(String((f + "/Shape.h").c_str()));
  ASSERT_NE(shape, nullptr);
  // The same folder written another way, with backslashes, still pairs.
  std::string other = tree.path("g/../f\\Shape.cpp");
  EXPECT_EQ(composer.addFile(String(other.c_str())), shape);
  // A refused file still returns the module of its key, so a result that is not null does not mean
  // the file was accepted; the list from files() below tells that.
  EXPECT_EQ(composer.addFile(String((f + "/Shape.jak").c_str())), shape);  // refused, slot taken
  // The same base name in another folder is another key and so gets a module of its own.
  ModuleSources* elsewhere = composer.addFile(String(tree.path("g/Shape.h").c_str()));
  EXPECT_NE(elsewhere, shape);
  ModuleSources* point = composer.addFile(String((f + "/Point.java").c_str()));
  EXPECT_NE(point, shape);

  // The refused .jak leaves the kind as the first files set it; a module made from a .jak alone
  // has kind 4, as the loading test below shows.
  EXPECT_EQ(shape->languageKind(), 1);
  ASSERT_NE(shape->header(), nullptr);
  ASSERT_NE(shape->source(), nullptr);
  // The accepted path has its backslashes turned into slashes but keeps the "g/.." part: folders
  // are matched for the key without rewriting the path as given. The second name stays the folder
  // of the first file.
  EXPECT_EQ(str(shape->source()->path()), tree.path("g/../f/Shape.cpp"));
  EXPECT_EQ(str(shape->secondName()), f);
  EXPECT_EQ(point->languageKind(), 5);
  // Accepted files stand in the order they were added, and Shape.jak is absent from them.
  std::vector<std::string> accepted;
  for (const String& file : composer.files()) accepted.push_back(str(file));
  EXPECT_EQ(accepted, (std::vector<std::string>{f + "/Shape.h", tree.path("g/../f/Shape.cpp"),
                                                tree.path("g/Shape.h"), f + "/Point.java"}));
  // Three modules from four accepted files: Shape in f, Shape in g and Point in f.
  EXPECT_EQ(composer.unitList().Count(), 3);
  // An empty path yields no module; loadEquation tests for this null before it calls addUnit.
  EXPECT_EQ(composer.addFile(String("")), nullptr);
}

TEST(Composer, LoadEquationMakesModulesOfEveryFeatureInEquationOrder) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\nC\n");
  for (const char* f : {"A", "B", "C"}) tree.file(std::string("src/") + f + "/Shape.h", "class Shape {};\n");
  tree.file("src/B/Point.jak", "class Point {}\n");
  tree.file("src/A/Main.h", "");    // beside Main.cpp: appended, not a module
  tree.file("src/A/Main.cpp", "");
  TestComposer composer;
  parseOptions(composer, {tree.path("src/p")});
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(str(capture.out()), "");
  Project& project = composer.project();
  EXPECT_EQ(str(composer.equationName()), "p");
  ASSERT_EQ(project.Count(), 3);
  EXPECT_EQ(project.classes.Count(), 2);

  ComposedClass** found = project.classes.Find("Shape");
  ASSERT_NE(found, nullptr);
  ComposedClass* shape = *found;
  ASSERT_EQ(shape->modules.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    Module* module = shape->modules[i];
    EXPECT_EQ(module->feature, project[i]);
    EXPECT_EQ(module->composedClass, shape);
    EXPECT_EQ(module->previous, i > 0 ? shape->modules[i - 1] : nullptr);
    EXPECT_EQ(str(module->className), "Shape");
    EXPECT_EQ(Module::find(module->sources), module);
    ASSERT_EQ(project[i]->units.Count(), i == 1 ? 2 : 1);
  }
  EXPECT_EQ(shape->modules.Last(), shape->modules[2]);
  ComposedClass* point = *project.classes.Find("Point");
  ASSERT_EQ(point->modules.Count(), 1);
  EXPECT_EQ(point->modules[0]->sources->languageKind(), 4);
  EXPECT_EQ(point->modules[0]->previous, nullptr);
  EXPECT_EQ(project[0]->appendFiles.Count(), 2);

  // The same ModuleSources offered again is recorded once.
  Feature* a = project[0];
  a->addUnit(a->units[0]);
  EXPECT_EQ(a->units.Count(), 1);
  EXPECT_EQ(a->modules.Count(), 1);
  EXPECT_EQ(shape->modules.Count(), 3);
  // Also when it is not the last one offered, and after another feature
  // took it.
  Feature* b = project[1];
  ModuleSources* bFirst = b->units[0];
  b->addUnit(bFirst);
  EXPECT_EQ(b->units.Count(), 2);
  ModuleSources* aShape = a->units[0];
  b->addUnit(aShape);  // new to b
  ASSERT_EQ(b->units.Count(), 3);
  EXPECT_EQ(b->units[2], aShape);
  EXPECT_EQ(b->modules.Count(), 3);
  b->addUnit(bFirst);
  b->addUnit(aShape);
  a->addUnit(aShape);
  EXPECT_EQ(b->units.Count(), 3);
  EXPECT_EQ(a->units.Count(), 1);
  EXPECT_EQ(a->modules.Count(), 1);
}

TEST(Composer, LoadEquationJoinsTheFilesOfAFolderSeenTwice) {
  // B's folder is A's under another name: B's files have the keys of A's
  // modules, so they join those (and are refused, as their slots are
  // taken) instead of making modules of their own.
  TestTree tree;
  tree.file("src/p.equation", "A\nB\n");
  tree.file("src/A/Shape.h", "class Shape {};\n");
  tree.file("src/A/Other.cs", "class Other {}\n");
  std::filesystem::create_directory_symlink(tree.path("src/A"), tree.path("src/B"));
  TestComposer composer;
  parseOptions(composer, {tree.path("src/p")});
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  Project& project = composer.project();
  ASSERT_EQ(project.Count(), 2);
  EXPECT_EQ(composer.unitList().Count(), 2);
  std::vector<std::string> accepted;
  for (const String& file : composer.files()) accepted.push_back(str(file));
  std::sort(accepted.begin(), accepted.end());
  EXPECT_EQ(accepted, (std::vector<std::string>{tree.path("src/A/Other.cs"), tree.path("src/A/Shape.h")}));
  for (const char* name : {"Shape", "Other"}) {
    SCOPED_TRACE(name);
    ComposedClass** found = project.classes.Find(name);
    ASSERT_NE(found, nullptr);
    // One Module, A's, registered by both features.
    ASSERT_EQ((*found)->modules.Count(), 2);
    Module* module = (*found)->modules[0];
    EXPECT_EQ((*found)->modules[1], module);
    EXPECT_EQ(module->feature, project[0]);
    EXPECT_EQ(module->addedTo, project[1]);
    EXPECT_EQ(module->previous, nullptr);
    EXPECT_EQ(str(module->className), name);
    EXPECT_EQ(Module::find(module->sources), module);
  }
  ASSERT_EQ(project[1]->units.Count(), 2);
  for (ModuleSources* sources : project[1]->units) EXPECT_NE(project[0]->units.IndexOf(sources), -1);
}

// A loaded composer over a small tree: classes Shape (A, B) and Point (B),
// and a text of A's that is appended. The generation notes every step.
struct RunFixture {
  explicit RunFixture(const char* equation = "A\nB\n", std::vector<std::string> options = {}) {
    tree.file("src/p.equation", equation);
    tree.file("src/A/Shape.h", "class Shape {};\n");
    tree.file("src/B/Shape.h", "refines class Shape {};\n");
    tree.file("src/B/Point.h", "class Point {};\n");
    tree.file("src/A/notes.txt", "notes\n");
    options.push_back(tree.path("src/p"));
    parseOptions(composer, options);
    generation.everyStep = true;
    generation.classes["Shape"] = TestClass{"Shape header", "", {}, {}};
    generation.classes["Point"] = TestClass{"Point header", "", {}, {}};
    composer.setGeneration(&generation);
    ConsoleCapture capture;
    loaded = composer.loadEquation(String(tree.path("src/p").c_str()));
  }
  std::vector<std::string> perClass(const char* step) {
    std::vector<std::string> v;
    for (auto& entry : composer.project().classes) v.push_back(std::string(step) + " " + str(entry.value->name));
    return v;
  }
  // The modules' parses and the link of every class, in map order.
  std::vector<std::string> parses() {
    std::vector<std::string> v;
    for (auto& entry : composer.project().classes) {
      for (int32_t i = 0; i < entry.value->modules.Count(); ++i) v.push_back("parse " + str(entry.value->name));
      v.push_back("link " + str(entry.value->name));
    }
    return v;
  }
  // Sets the modification time of every class's header output.
  void setOutputTimes(FileTime time) {
    for (auto& entry : composer.project().classes) {
      std::string header = str(entry.value->record.basePath) + ".h";
      ASSERT_TRUE(writeWholeFile(header.c_str(), "x", 1));
      ASSERT_TRUE(setWriteTime(header.c_str(), time));
    }
  }

  // Declared first and therefore destroyed last, after the composer that works inside its folder.
  TestTree tree;
  TestComposer composer;
  TestGeneration generation;
  bool loaded = false;
};

// The run goes phase by phase over all classes, not class by class; only parsing and linking
// alternate within a class. With no output on disk the newest time is 0, and an equation dated at
// or after 0 forces the full rebuild.
TEST(ComposerRun, StepsAndStatusLinesInOrder) {
  RunFixture f;
  ASSERT_TRUE(f.loaded);
  ConsoleCapture capture;
  f.composer.start();
  EXPECT_FALSE(f.composer.hasErrors());
  EXPECT_TRUE(f.composer.rebuildAll());
  std::vector<std::string> expected = f.perClass("form");
  for (const std::string& step : f.parses()) expected.push_back(step);  // everything: a full rebuild
  for (const char* step : {"compose", "decide"}) {
    std::vector<std::string> v = f.perClass(step);
    expected.insert(expected.end(), v.begin(), v.end());
  }
  expected.push_back("statistics");
  for (const char* step : {"members", "write"}) {
    std::vector<std::string> v = f.perClass(step);
    expected.insert(expected.end(), v.begin(), v.end());
  }
  expected.push_back("close");  // not dynamic: no dynamic composition
  EXPECT_EQ(f.generation.calls, expected);
  // No output yet: the newest output time is 0. The non-source files come
  // after the classes are written, the counts last.
  EXPECT_EQ(str(capture.out()),
            "equation changed after 0.. rebuilding complete sources\n"
            "parsing..\n"
            "transforming..\n"
            "*** statistics\n"
            "appending file A/notes.txt\n"
            "1 files appended (1 changed)\n"
            "2 files generated (2 + 0 dependent)\n");
  EXPECT_EQ(f.composer.project().outputFiles.Count(), 0);  // emptied after counting
  EXPECT_TRUE(f.composer.project().knownNames.Contains("PlCreate"));
}

// The word dynamicload in the equation makes the project dynamic. The dynamic composition must
// come after the generated files are closed, so the last two calls are checked by position.
TEST(ComposerRun, DynamicProjectsEndWithTheDynamicComposition) {
  RunFixture f("A\nB dynamicload\n");
  ASSERT_TRUE(f.loaded);
  ConsoleCapture capture;
  f.composer.start();
  // Stops the test here if nothing was called, since back() on an empty vector is undefined.
  ASSERT_FALSE(f.generation.calls.empty());
  EXPECT_EQ(f.generation.calls.back(), "dynamic");
  EXPECT_EQ(f.generation.calls[f.generation.calls.size() - 2], "close");
}

TEST(ComposerRun, AFailedParseStopsBeforeTransforming) {
  RunFixture f;
  ASSERT_TRUE(f.loaded);
  // Makes the generation's parses fail, so parseAll returns false and run leaves before the
  // transform.
  f.generation.parses = false;
  ConsoleCapture capture;
  f.composer.start();
  EXPECT_TRUE(f.composer.hasErrors());
  std::vector<std::string> expected = f.perClass("form");
  // Only the first parse is expected: forming is complete for all classes by then, and the failing
  // module ends the run before its class is linked.
  expected.push_back(f.parses()[0]);  // later modules and classes are not parsed, nothing is closed
  EXPECT_EQ(f.generation.calls, expected);
  EXPECT_EQ(str(capture.out()), "equation changed after 0.. rebuilding complete sources\nparsing..\n");
}

// Asks the composer for another run while it parses.
class ReenteringGeneration : public TestGeneration {
public:
  explicit ReenteringGeneration(Composer& composer) : composer_(composer) {}
  bool parseModule(Module& module) override {
    // start sets running_ before it calls run, so this nested call returns at once. Without that
    // flag each parse could begin another run, which would parse again.
    composer_.start();  // a run in progress ignores this
    return TestGeneration::parseModule(module);
  }

private:
  Composer& composer_;
};

TEST(ComposerRun, StartDuringARunDoesNothing) {
  RunFixture f;
  ASSERT_TRUE(f.loaded);
  ReenteringGeneration generation(f.composer);
  // Replaces the fixture's generation; setGeneration keeps a bare pointer, so this local object
  // has to live through start.
  f.composer.setGeneration(&generation);
  ConsoleCapture capture;
  f.composer.start();
  int parses = 0;
  // rfind with position 0 matches only at the beginning, so this counts the calls that start with
  // "parse"; each comparison adds 0 or 1.
  for (const std::string& call : generation.calls) parses += call.rfind("parse", 0) == 0;
  EXPECT_EQ(parses, 3);  // Shape's two modules and Point's, once each
  std::string out = str(capture.out());
  // The first and last occurrence coincide when the line was not printed a second time.
  EXPECT_EQ(out.find("parsing.."), out.rfind("parsing.."));
}

// With eqonly, loadEquation stops before it registers modules and run returns true before it asks
// for a generation, so no step is called and start still ends without errors.
TEST(ComposerRun, EqonlyRunsNothing) {
  RunFixture f("A\nB\n", {"-eqonly"});
  ASSERT_TRUE(f.loaded);
  ConsoleCapture capture;
  f.composer.start();
  EXPECT_TRUE(f.generation.calls.empty());
  EXPECT_EQ(str(capture.out()), "");
  EXPECT_FALSE(f.composer.hasErrors());
}

struct RebuildCase {
  const char* equation;  // the equation's text for the second run; null: as it was, "": removed
  bool touched;          // the equation gets a time newer than the outputs
  bool forgotten;        // the records of the first run are gone
  int64_t program;       // the program's time in the second run (1500 in the first); 0: unknown
  const char* message;   // "" for no full rebuild
};

// Decided by what the first run recorded, never by the times of the
// equation or the program against the outputs.
TEST(ComposerRun, RebuildDecision) {
  const RebuildCase cases[] = {
      {nullptr, false, false, 1500, ""},
      {nullptr, true, false, 1500, ""},
      {"A\nB\n\n", false, false, 1500, "equation changed after 2000.. rebuilding complete sources\n"},
      {"", false, false, 1500, "equation changed after 2000.. rebuilding complete sources\n"},
      {nullptr, false, true, 1500, "equation changed after 2000.. rebuilding complete sources\n"},
      {nullptr, false, false, 1000, "vexa changed after 2000.. rebuilding complete sources\n"},
      {nullptr, false, false, 3000, "vexa changed after 2000.. rebuilding complete sources\n"},
      {nullptr, false, false, 0, "vexa changed after 2000.. rebuilding complete sources\n"},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.equation ? c.equation : "-") << " " << c.touched << " " << c.forgotten
                                    << " " << c.program);
    RunFixture f;
    ASSERT_TRUE(f.loaded);
    Project& project = f.composer.project();
    f.composer.setProgramTime(FileTime(1500));
    {
      ConsoleCapture first;
      f.composer.start();
    }
    ASSERT_FALSE(f.composer.hasErrors());
    f.setOutputTimes(FileTime(2000));
    std::string equation = str(project.equation.path);
    if (c.equation && *c.equation)
      f.tree.file("src/p.equation", c.equation);
    else if (c.equation)
      ASSERT_TRUE(removeFile(equation.c_str()));
    if (c.equation && *c.equation) ASSERT_TRUE(setWriteTime(equation.c_str(), FileTime(1000)));
    if (c.touched) ASSERT_TRUE(setWriteTime(equation.c_str(), FileTime(3000)));
    if (c.forgotten) ASSERT_TRUE(removeFile(f.tree.path("src/.output.p/.vexa.sources").c_str()));
    f.composer.setProgramTime(FileTime(c.program));
    // Old.h was written by an earlier run too (the manifest says so),
    // Mine.txt by the user.
    std::string old = str(project.outputDir) + "/Old.h";
    ASSERT_TRUE(writeWholeFile(old.c_str(), "x", 1));
    String manifest;
    ASSERT_TRUE(readWholeFile(f.tree.path("src/.output.p/.vexa.outputs").c_str(), manifest));
    f.tree.file("src/.output.p/.vexa.outputs", "Old.h\n" + str(manifest));
    std::string mine = f.tree.file("src/.output.p/Mine.txt", "the user's");
    ConsoleCapture capture;
    f.composer.start();
    std::string out = str(capture.out());
    bool full = *c.message != 0;
    std::string origin = str(project.outputDir);
    std::string kept = origin + " : warning: output directory holds 1 file that vexa did not write; left in place\n";
    EXPECT_EQ(out.substr(0, out.find("parsing..")), c.message + (full ? kept : ""));
    EXPECT_EQ(f.composer.rebuildAll(), full);
    EXPECT_EQ(project.rebuildAll, full);
    // A full rebuild removes the old outputs it does not write again, and
    // only those; the user's files never.
    EXPECT_EQ(fileExists(old.c_str()), !full);
    EXPECT_TRUE(fileExists(mine.c_str()));
    for (auto& entry : project.classes) EXPECT_TRUE(fileExists((str(entry.value->record.basePath) + ".h").c_str()));
  }
}

TEST(ComposerRun, NoClassesMeansOutputTimeZero) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  tree.file("src/A/notes.txt", "not a module");
  TestComposer composer;
  parseOptions(composer, {tree.path("src/p")});
  TestGeneration generation;
  composer.setGeneration(&generation);
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  composer.start();
  EXPECT_EQ(str(capture.out()).rfind("equation changed after 0.. rebuilding complete sources\n", 0), 0u)
      << capture.out().Text();
}

TEST(ComposerRun, OutputInsideADerivativeFolderIsRefusedBeforeRemoval) {
  // The derivative A/B of the link in A has the folder AB; the output lies
  // inside it. Only the folder scan finds that folder, so the run checks.
  TestTree tree;
  tree.file("src/AB/Shared.h", "class Shared {};\n");
  tree.file("src/A/B.link", "../AB");
  tree.folder("src/B");
  std::string old = tree.file("src/AB/out/Old.h", "keep me");
  tree.file("src/p.equation", "A\nB\n");
  TestComposer composer;
  parseOptions(composer, {"-o=" + tree.path("src/AB/out"), tree.path("src/p")});
  TestGeneration generation;
  generation.everyStep = true;
  composer.setGeneration(&generation);
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  composer.start();
  EXPECT_TRUE(composer.hasErrors());
  EXPECT_TRUE(fileExists(old.c_str()));
  std::string out = str(capture.out());
  EXPECT_NE(out.find("vexa : error: output directory " + tree.path("src/AB/out") +
                     " lies inside the folder of feature A/B " + tree.path("src/AB") +
                     "; nothing was removed or written\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("parsing.."), std::string::npos);
  EXPECT_TRUE(generation.calls.empty());  // checked before any step of the run
}

TEST(ComposerRun, AppendedFilesCountedAsChangedOnlyWhenTheyChanged) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\n");
  tree.file("src/A/Shape.h", "class Shape {};\n");  // a class, so outputs have a time
  tree.file("src/A/notes.txt", "same");
  tree.file("src/B/notes.txt", " text");
  tree.file("src/A/new.txt", "new");
  tree.file("src/B/edited.txt", "edited");
  std::string out = tree.path("src/.output.p/");
  tree.file("src/.output.p/notes.txt", "same text");
  tree.file("src/.output.p/edited.txt", "before");
  const FileTime old(1000000000, 5);
  for (const char* name : {"notes.txt", "edited.txt"}) ASSERT_TRUE(setWriteTime((out + name).c_str(), old));
  ASSERT_TRUE(setWriteTime(tree.path("src/p.equation").c_str(), old));
  // The first run in the folder rebuilds everything; the files already
  // there are compared all the same.
  tree.file("src/.output.p/Shape.h", "class Shape {};\n");
  TestComposer composer;
  parseOptions(composer, {tree.path("src/p")});
  composer.setProgramTime(old);
  TestGeneration generation;
  composer.setGeneration(&generation);
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  composer.start();
  std::string console = str(capture.out());
  EXPECT_NE(console.find("3 files appended (2 changed)\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("equation changed after"), 0u) << console;
  FileInfo info;
  ASSERT_TRUE(info.fill((out + "notes.txt").c_str()));
  EXPECT_EQ(info.modificationTime, old);  // identical: the old time, exactly
  ASSERT_TRUE(info.fill((out + "edited.txt").c_str()));
  EXPECT_NE(info.modificationTime, old);
  String text;
  ASSERT_TRUE(readWholeFile((out + "notes.txt").c_str(), text));
  EXPECT_STREQ(text.Text(), "same text");
  ASSERT_TRUE(readWholeFile((out + "new.txt").c_str(), text));
  EXPECT_STREQ(text.Text(), "new");
}

// Errors reach hasErrors by two routes, the static LogWriter and the composer's own message
// stream. On both a warning leaves the run successful and an error does not.
TEST(ComposerRun, ReportedErrorsMakeTheRunFail) {
  {
    TestComposer composer;
    EXPECT_FALSE(composer.hasErrors());
    ConsoleCapture capture;
    LogWriter::reportWarning("only a warning");
    EXPECT_FALSE(composer.hasErrors());
    LogWriter::reportError("an error");
    EXPECT_TRUE(composer.hasErrors());
  }
  {
    // Made after the block above reported its error, which shows that a new composer starts clean
    // although LogWriter is shared.
    TestComposer composer;  // errors before it was made do not count
    EXPECT_FALSE(composer.hasErrors());
    // A temporary file takes the stream's text, keeping it off the console.
    FILE* sink = tmpfile();
    composer.messages().setOutput(sink);
    composer.messages() << Severity::warning << "w" << endm;
    EXPECT_FALSE(composer.hasErrors());
    composer.messages() << Severity::error << "e" << endm;
    EXPECT_TRUE(composer.hasErrors());
    // Detached before fclose, so that the stream does not keep a closed file while the composer
    // still exists.
    composer.messages().setOutput(nullptr);
    fclose(sink);
  }
}

}  // namespace
}  // namespace vexa
