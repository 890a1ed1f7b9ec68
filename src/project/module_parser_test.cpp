// Module parser: the main class, the naming rules, mixin expansion and the
// progress line, over module files on disk.
#include "project/module_parser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagnostics/message_stream.h"
#include "frontend/class_node.h"
#include "frontend/file_model.h"
#include "frontend/model_parser.h"
#include "frontend/module_sources.h"
#include "frontend/scanner.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/refinement_checks.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

// Builds small features and modules from files written to a temporary tree, runs the module parser
// on them, and checks the returned flag, the console text and the parsed model. Data goes one way:
// feature() appends to the shared project, module() writes the files and hands them to the feature
// as one unit, parse() fills the module in, and check() judges the names parse() found. So in each
// test that uses both, parse() comes before check() on the same module.
class ModuleParserTest : public testing::Test {
protected:
  // The scanner gets the address of messages_, which must therefore stay declared, and so
  // constructed, before scanner_.
  ModuleParserTest() : scanner_(&messages_) {
    frontEnd_.messages = &messages_;
    frontEnd_.scanner = &scanner_;
    frontEnd_.parser = &parser_;
    parser_.dumpSourceModels = false;
  }

  // Ownership is split: the entry stays with entries_, while the Feature belongs to project_,
  // whose destructor deletes it. The Feature keeps a pointer to the entry, so neither may be freed
  // by a test.
  Feature* feature(const char* name) {
    auto* entry = new EquationEntry();
    entry->name = name;
    entry->plainName = name;
    entries_.emplace_back(entry);
    auto* f = new Feature(&project_, String(tree_.folder(name).c_str()), entry);
    project_.Append(f);
    return f;
  }

  // A module of feature f from files (relative path, contents).
  Module* module(Feature* f, std::vector<std::pair<std::string, std::string>> files) {
    auto* sources = new ModuleSources(&frontEnd_, String());
    sources_.emplace_back(sources);
    for (auto& [path, text] : files)
      sources->add(String(tree_.file(std::string(f->name.Text()) + "/" + path, text).c_str()));
    f->addUnit(sources);
    // The unit just added is the last module. It is already registered with its composed class
    // here, before any parse, which the mixin test relies on.
    return f->modules.Last();
  }

  std::string parse(Module* m, bool* ok) {
    ConsoleCapture capture;
    *ok = parseModule(*m);
    // Console::out() is buffered, so without the flush the captured text could lack the end of
    // what was printed.
    fflush(Console::out());
    return capture.out().Text();
  }
  // Gets its text the same way as parse(), with a capture of its own, so the progress line never
  // mixes with the naming errors.
  std::string check(Module* m, bool* ok) {
    ConsoleCapture capture;
    *ok = checkNames(*m);
    fflush(Console::out());
    return capture.out().Text();
  }

  TestTree tree_;
  MessageStream messages_;
  Scanner scanner_;
  ModelParser parser_;
  FrontEnd frontEnd_;
  std::vector<std::unique_ptr<EquationEntry>> entries_;
  std::vector<std::unique_ptr<ModuleSources>> sources_;  // outlive the project's modules
  // Declared last so that it is destroyed first: its destructor releases modules and features
  // while the entries, sources and front end they refer to still exist.
  Project project_;
};

TEST_F(ModuleParserTest, ProgressLineAndMainClass) {
  Module* m = module(feature("base"), {{"Shape.h", "// a shape\nclass Shape {\n  int w;\n};\n"}});
  bool ok = false;
  // The file has four lines, but the one holding only a comment is not counted, which leaves 3.
  EXPECT_EQ(parse(m, &ok), "base/Shape (3 LOC)\n");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(m->parsed);
  ASSERT_NE(m->mainClass, nullptr);
  EXPECT_EQ(m->classCount, 1);
  EXPECT_STREQ(m->mainClassName.Text(), "Shape");
  EXPECT_EQ(m->linesOfCode, 3);
  EXPECT_EQ(check(m, &ok), "");
  EXPECT_TRUE(ok);

  // A second parse is refused.
  std::string out = parse(m, &ok);
  EXPECT_FALSE(ok);
  EXPECT_NE(out.find("Shape : error: file already parsed"), std::string::npos) << out;
}

// Without a class named after the file: the class of the earliest line.
TEST_F(ModuleParserTest, TwoClassesChooseTheEarliestLine) {
  std::string text;
  for (int line = 1; line < 5; ++line) text += "\n";
  text += "class COther {\n};\n";                   // line 5
  for (int line = 7; line < 20; ++line) text += "\n";
  text += "class X {\n};\n";                        // line 20
  Module* m = module(feature("base"), {{"Other.h", text}});
  bool ok = false;
  parse(m, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m->classCount, 2);
  EXPECT_STREQ(m->mainClassName.Text(), "COther");
  std::string out = check(m, &ok);
  EXPECT_TRUE(ok);  // the run goes on with the chosen class
  EXPECT_NE(out.find(" : error: found 2("), std::string::npos) << out;
  EXPECT_NE(out.find("X"), std::string::npos) << out;
  EXPECT_NE(out.find(" classes, but only one class allowed; using class COther"), std::string::npos) << out;
}

// With one: that class, wherever it stands; the others are helpers, and
// the module has one class.
TEST_F(ModuleParserTest, TheClassNamedAfterTheFileIsTheModulesClass) {
  // Tag stands before Other and After behind it, so choosing by position, first or last, would
  // pick the wrong class.
  Module* m = module(feature("base"), {{"Other.h", "struct Tag {\n};\nclass Other {\n};\nclass After {\n};\n"}});
  bool ok = false;
  parse(m, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m->classCount, 1);
  EXPECT_STREQ(m->mainClassName.Text(), "Other");
  EXPECT_EQ(check(m, &ok), "");
  EXPECT_TRUE(ok);
}

// The extra leading character is allowed for a class but not for a refinement: CShape passes in
// the second case and fails in the fourth, both in module Shape.
TEST_F(ModuleParserTest, NamingRules) {
  struct Case {
    const char* moduleName;
    const char* text;
    bool passes;
    const char* message;
  } const cases[] = {
      {"Shape", "class Shape { };", true, ""},
      {"Shape", "class CShape { };", true, ""},  // one leading character more
      {"Shape", "class Circle { };", false, "class-name 'Circle' does not match module name 'Shape'"},
      {"Shape", "refines class CShape { };", false,
       "refinement-name 'CShape' does not match base name 'Shape'"},
      {"Shape", "refines class Shape { };", true, ""},
      // Nested classes, structs, unions and enums are members of the class.
      {"Shape", "class Shape {\n  struct Part { class Bit { }; };\n  union U { int a; };\n  enum E { A };\n};",
       true, ""},
      {"Shape", "refines class Shape {\n  class Extra { };\n};", true, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets a folder of its own (f0, f1, ...), because nearly identical Shape.h files
    // would otherwise overwrite one another.
    std::string folder = "f";
    folder += std::to_string(n++);
    Module* m = module(feature(folder.c_str()), {{std::string(c.moduleName) + ".h", c.text}});
    bool ok = false;
    parse(m, &ok);
    ASSERT_TRUE(ok);
    std::string out = check(m, &ok);
    EXPECT_EQ(ok, c.passes);
    // For a passing case the message is empty and is found at position 0 in any output, so this
    // line proves nothing there; the exact comparison below does.
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (c.passes) {
      EXPECT_EQ(out, "");
    }
  }
}

TEST_F(ModuleParserTest, SourceOnlyModuleHasNoClass) {
  Module* m = module(feature("base"), {{"Util.cpp", "int f() { return 1; }\n"}});
  // Starts as true so that the false expected below can only come from the call.
  bool ok = true;
  std::string out = parse(m, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(m->parsed);
  EXPECT_EQ(m->mainClass, nullptr);
  // A false result without an error text is the quiet outcome: nothing is wrong with the module,
  // it just has no class. checkNames then accepts the null mainClass.
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_EQ(check(m, &ok), "");
  EXPECT_TRUE(ok);
}

TEST_F(ModuleParserTest, FailedParseIsReported) {
  Module* m = module(feature("base"), {{"Bad.h", "class Bad { } int x;\n"}});
  bool ok = true;
  std::string out = parse(m, &ok);
  EXPECT_FALSE(ok);
  // One message for the cause, at its line, ending the progress line.
  EXPECT_NE(out.find("base/Bad\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Bad.h(1) : error: missing semicolon after the body of class 'Bad': write '};'\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("failed to parse file"), std::string::npos) << out;
  // The line end that closes the progress line must be written once; a second one would leave a
  // blank line before the error.
  EXPECT_EQ(out.find("\n\n"), std::string::npos) << out;
}

TEST_F(ModuleParserTest, MixinBasesAreApplied) {
  Feature* a = feature("a");
  Feature* b = feature("b");
  Feature* c = feature("c");
  Module* m1 = module(a, {{"Mix.h", "class Mix {\npublic:\n  Mix();\n  void one();\n};\n"},
                          {"Mix.cpp", "Mix::Mix() { }\nvoid Mix::one() { }\n"}});
  Module* m2 = module(b, {{"Mix.h", "refines class Mix {\n  void two() { }\n};\n"}});
  Module* x = module(c, {{"X.h", "class X : public Base, mixin Mix {\n};\n"}});
  ComposedClass* xs = x->composedClass;
  ASSERT_NE(xs, nullptr);
  bool ok = false;
  std::string out = parse(x, &ok);
  EXPECT_TRUE(ok);
  // One call on X parses the applications too, so all three progress lines come from it. The 5
  // counts the lines of Mix.h in feature a; the two lines of Mix.cpp are not in it.
  EXPECT_EQ(out,
            "c/X (2 LOC)\n"
            "c/Mix (mixin applied to X) (5 LOC)\n"
            "c/Mix (mixin applied to X) (3 LOC)\n");
  // Two new modules right after X, in the order of Mix's modules.
  ASSERT_EQ(xs->modules.Count(), 3);
  EXPECT_EQ(xs->modules[0], x);
  Module* n1 = xs->modules[1];
  Module* n2 = xs->modules[2];
  EXPECT_TRUE(n1->mixinApplied);
  EXPECT_STREQ(n1->mixinOrigin.Text(), "Mix");
  // The chain runs X, n1, n2, so each application refines the result of the one before it, and the
  // order of features a and b decides which comes first.
  EXPECT_EQ(n1->previous, x);
  EXPECT_EQ(n2->previous, n1);
  // The originals are only marked as used; the applications are separate modules that belong to
  // X's feature c.
  EXPECT_TRUE(m1->appliedAsMixin);
  EXPECT_TRUE(m2->appliedAsMixin);
  EXPECT_EQ(n1->feature, c);
  // The applied class stands for X, its constructor included.
  ASSERT_NE(n1->mainClass, nullptr);
  EXPECT_STREQ(n1->mainClassName.Text(), "X");
  EXPECT_STREQ(n2->mainClassName.Text(), "X");
  // The first function is the constructor Mix(). It has to be renamed with the class, or it would
  // no longer be a constructor of X.
  EXPECT_STREQ(n1->mainClass->functions[0]->name->text, "X");
  EXPECT_STREQ(n1->mainClass->nameToken()->text.Text(), "X");
  EXPECT_EQ(check(n1, &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(check(n2, &ok), "");
  EXPECT_TRUE(ok);
  // The mixin base left the class and its head.
  ASSERT_EQ(x->mainClass->bases.Count(), 1);
  EXPECT_STREQ(x->mainClass->bases[0]->nameText(), "Base");
  String head;
  for (Token* t = x->mainClass->key(); t && t->text != DString("{"); t = t->nextToken())
    head.Append(t->text.Text(), t->text.Length());
  // The comma, mixin and Mix are gone from the token text, but the space that followed each of
  // them stays, hence three spaces at the end.
  EXPECT_STREQ(head.Text(), "class X : public Base   ");
}

TEST_F(ModuleParserTest, UnknownOrCyclicMixinFails) {
  Module* x = module(feature("a"), {{"X.h", "class X : mixin Nowhere { };\n"}});
  bool ok = true;
  parse(x, &ok);
  EXPECT_FALSE(ok);

  // Y's composed class holds the very module being parsed, so applying it would never come to an
  // end.
  Module* y = module(feature("b"), {{"Y.h", "class Y : mixin Y { };\n"}});
  std::string out = parse(y, &ok);
  EXPECT_FALSE(ok);
  EXPECT_NE(out.find("cyclic mixin 'Y'"), std::string::npos) << out;
}

// Two definitions of one method in one file are alternatives when they lie
// in the branches of one conditional, also when one of them stands in a
// conditional of its own; not when a conditional ends between them.
TEST_F(ModuleParserTest, DefinitionsInTheBranchesOfAConditionalAreAlternatives) {
  struct Case {
    const char* body;
    // In the third case an #endif lies between the definitions, yet the #else of A still separates
    // them. In the last case the #else between them belongs to the inner #if B, already closed, so
    // both stand in the same branch of A.
    bool alternatives;
  } const cases[] = {
      {"#if A\n  int f() { return 1; }\n#else\n  int f() { return 2; }\n#endif\n", true},
      {"#ifdef A\n  int f() { return 1; }\n#elif B\n  int f() { return 2; }\n#endif\n", true},
      {"#if A\n#if B\n  int f() { return 1; }\n#endif\n#else\n  int f() { return 2; }\n#endif\n", true},
      {"#if A\n  int f() { return 1; }\n#else\n#if B\n  int f() { return 2; }\n#endif\n#endif\n", true},
      {"  int f() { return 1; }\n  int f() { return 2; }\n", false},
      {"#if A\n  int f() { return 1; }\n#else\n#endif\n  int f() { return 2; }\n", false},
      {"#if A\n  int f() { return 1; }\n#endif\n#if B\n#else\n  int f() { return 2; }\n#endif\n", false},
      {"#if A\n  int f() { return 1; }\n#if B\n#else\n#endif\n  int f() { return 2; }\n#endif\n", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "c" + std::to_string(n++);
    std::string text = "class X {\npublic:\n" + std::string(c.body) + "};\n";
    Module* m = module(feature(name.c_str()), {{"X.h", text}});
    bool ok = false;
    parse(m, &ok);
    ASSERT_TRUE(ok) << c.body;
    ASSERT_NE(m->mainClass, nullptr);
    // Both definitions are kept whatever A and B are, as the parser does not choose a branch; a
    // repeated f() does not fail the parse either.
    ASSERT_EQ(m->mainClass->functions.Count(), 2) << c.body;
    EXPECT_EQ(inAlternativeBranches(m->mainClass->functions[0]->declaration, m->mainClass->functions[1]->declaration),
              c.alternatives)
        << c.body;
  }
}

}  // namespace
}  // namespace vexa
