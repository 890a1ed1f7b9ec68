// Tests of the parameters of a split class's factory method: the one
// parameter list of its layers' constructors, names given to unnamed
// parameters, defaults left out, and an error for constructors that differ.
#include "codegen/factory_constructor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codegen/class_composition.h"
#include "frontend/parse_fixture.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {
namespace {

struct Case {
  const char* base;  // the class in feature A (unit base)
  const char* net;   // the refinement in feature N (unit net)
  const char* declaration;
  const char* withDefaults;
  const char* arguments;
  const char* unused;
  const char* error;  // empty: none
};

TEST(FactoryConstructorTest, OneParameterListForAllLayers) {
  const Case cases[] = {
      {"class Circle {\n  int m;\n};\n", "class Circle {\n  int n;\n};\n", "", "", "", "", ""},
      {"class Circle {\n  Circle(int r, const char* s = \"x\") {}\n};\n", "class Circle {\n  int n;\n};\n",
       "int r, const char* s", "int r, const char* s = \"x\"", "r, s", "[[maybe_unused]] int r, [[maybe_unused]] const char* s", ""},
      // Names do not count, types do; an unnamed parameter gets a name.
      {"class Circle {\n  Circle(int, double d);\n};\n", "class Circle {\n  Circle(int k, double e) {}\n};\n",
       "int _arg1, double d", "int _arg1, double d", "_arg1, d", "[[maybe_unused]] int _arg1, [[maybe_unused]] double d", ""},
      // The name given is none the list has already.
      {"class Circle {\n  Circle(int, int _arg1);\n};\n", "class Circle {\n  int n;\n};\n",
       "int _arg1001, int _arg1", "int _arg1001, int _arg1", "_arg1001, _arg1",
       "[[maybe_unused]] int _arg1001, [[maybe_unused]] int _arg1", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.base);
    Project project;
    std::vector<std::unique_ptr<EquationEntry>> entries;
    std::vector<std::unique_ptr<Module>> modules;
    std::vector<ParsedText> parsed;
    ComposedClass circle(String("Circle"));
    Parser parser;
    const char* lines[] = {"A", "N dynamicload"};
    const char* texts[] = {k.base, k.net};
    for (int i = 0; i < 2; ++i) {
      entries.emplace_back(EquationEntry::parse(lines[i], static_cast<uint32_t>(strlen(lines[i]))));
      Feature* f;
      {
        ConsoleCapture quiet;  // the folders do not exist
        f = new Feature(&project, String("/nonexistent"), entries.back().get());
      }
      project.addFeature(f);
      parsed.push_back(parseText(parser, "Circle.h", texts[i]));
      ASSERT_TRUE(parsed.back().model);
      modules.push_back(std::make_unique<Module>(nullptr, f));
      Module* m = modules.back().get();
      m->className = circle.name;
      m->mainClass = parsed.back().model->findClass("Circle");
      addModule(&circle, m);
    }
    ClassComposition composition(&circle);
    formClassFiles(composition);
    ASSERT_EQ(2, composition.classFiles.Count());
    ConsoleCapture console;
    FactoryConstructor result = factoryConstructor(composition);
    EXPECT_EQ(std::string(k.error), std::string(console.out().Text()));
    EXPECT_EQ(std::string(k.error).empty(), result.matched);
    EXPECT_EQ(std::string(k.declaration), std::string(result.declaration.Text()));
    EXPECT_EQ(std::string(k.withDefaults), std::string(result.declarationWithDefaults.Text()));
    EXPECT_EQ(std::string(k.arguments), std::string(result.arguments.Text()));
    EXPECT_EQ(std::string(k.unused), std::string(result.unusedDeclaration.Text()));
  }
}

// Constructors of other parameter lists: one list each, in the order the
// modules give them, the first also in the single texts; none is an
// error.
TEST(FactoryConstructorTest, EveryParameterListOnce) {
  Project project;
  std::vector<std::unique_ptr<EquationEntry>> entries;
  std::vector<std::unique_ptr<Module>> modules;
  std::vector<ParsedText> parsed;
  ComposedClass circle(String("Circle"));
  Parser parser;
  const char* lines[] = {"A", "N dynamicload"};
  const char* texts[] = {"class Circle {\n  Circle() {}\n  Circle(int r, int s = 2) {}\n};\n",
                         "class Circle {\n  Circle(int k, int t) {}\n  Circle(double x) {}\n};\n"};
  for (int i = 0; i < 2; ++i) {
    entries.emplace_back(EquationEntry::parse(lines[i], static_cast<uint32_t>(strlen(lines[i]))));
    Feature* f;
    {
      ConsoleCapture quiet;  // the folders do not exist
      f = new Feature(&project, String("/nonexistent"), entries.back().get());
    }
    project.addFeature(f);
    parsed.push_back(parseText(parser, "Circle.h", texts[i]));
    ASSERT_TRUE(parsed.back().model);
    modules.push_back(std::make_unique<Module>(nullptr, f));
    Module* m = modules.back().get();
    m->className = circle.name;
    m->mainClass = parsed.back().model->findClass("Circle");
    addModule(&circle, m);
  }
  ClassComposition composition(&circle);
  formClassFiles(composition);
  ConsoleCapture console;
  FactoryConstructor result = factoryConstructor(composition);
  EXPECT_EQ("", std::string(console.out().Text()));
  EXPECT_TRUE(result.matched);
  EXPECT_EQ("", std::string(result.declaration.Text()));
  ASSERT_EQ(3, result.declarations.Count());
  EXPECT_EQ("", std::string(result.declarations[0].Text()));
  EXPECT_EQ("int r, int s", std::string(result.declarations[1].Text()));
  EXPECT_EQ("int r, int s = 2", std::string(result.declarationsWithDefaults[1].Text()));
  EXPECT_EQ("r, s", std::string(result.argumentLists[1].Text()));
  EXPECT_EQ("double x", std::string(result.declarations[2].Text()));
  EXPECT_EQ("x", std::string(result.argumentLists[2].Text()));
}

}  // namespace
}  // namespace vexa
