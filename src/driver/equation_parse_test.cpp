// Every module of an equation parsed from end to end: the equation is
// loaded as the driver loads it, the declaration parser is installed and
// each module of each composed class goes through parseModule and
// checkNames. (The run's own parse step is the composition's; this test
// drives the front end over a whole product by hand.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/composer.h"
#include "frontend/model_parser.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/module_parser.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

class ParsingComposer : public Composer {
public:
  ParsingComposer() = default;
};

TEST(EquationParse, EveryModuleParsesAndPassesTheChecks) {
  TestTree tree;
  tree.file("src/shapes.equation", "base\ncolor\nmix\n");
  tree.file("src/base/Shape.h",
            "class Shape {\npublic:\n  Shape(int w) : w_(w) { }\n  virtual int area() const;\nprivate:\n  int w_;\n};\n"
            "int Shape::area() const { return w_; }\n");
  tree.file("src/base/Point.jak", "class Point {\n  int x;\n  public void move(int d) { x += d; }\n}\n");
  tree.file("src/color/Shape.h",
            "refines class Shape {\npublic:\n  int area() const { return super::area() * 2; }\n};\n");
  tree.file("src/color/Tint.h", "class Tint {\n  int t;\n};\n");
  tree.file("src/mix/Canvas.h", "class Canvas : public Base, mixin Tint {\n  void draw();\n};\n");
  ModelParser parser;  // outlives the composer's module files
  ParsingComposer composer;
  parser.dumpSourceModels = false;
  composer.setParser(&parser);
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/shapes").c_str())));
  Project& project = composer.project();
  int parsed = 0;
  std::vector<Module*> modules;
  for (auto& entry : project.classes)
    for (Module* m : entry.value->modules) modules.push_back(m);
  for (Module* m : modules) {
    if (m->parsed) continue;  // a mixin application parsed with its module
    SCOPED_TRACE(m->className.Text());
    EXPECT_TRUE(parseModule(*m));
    ++parsed;
  }
  for (auto& entry : project.classes)
    for (Module* m : entry.value->modules) EXPECT_TRUE(checkNames(*m)) << m->className.Text();
  fflush(Console::out());
  std::string out = capture.out().Text();
  EXPECT_EQ(parsed, 5);
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_NE(out.find("mix/Tint (mixin applied to Canvas) (3 LOC)\n"), std::string::npos) << out;
  ComposedClass* canvas = *project.classes.Find("Canvas");
  EXPECT_EQ(canvas->modules.Count(), 2);
  ComposedClass* shape = *project.classes.Find("Shape");
  ASSERT_EQ(shape->modules.Count(), 2);
  EXPECT_TRUE(shape->modules[1]->mainClass->refines);
}

}  // namespace
}  // namespace vexa
