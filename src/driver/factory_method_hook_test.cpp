// The dynamic layer generator hands every layer it composes to the
// factory-method sink of the class generation: the class, the layer's
// name, the first base that went to the class's interface, and the
// binding unit (through the feature); a static method of one unit hands
// its definition for the unit's source. Run through the composer on a product in a temporary
// folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/factory_method_sink.h"
#include "codegen/static_class_generation.h"
#include "driver/composer.h"
#include "driver/option_registry.h"
#include "frontend/model_parser.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

class TestComposer : public Composer {
public:
  TestComposer() = default;
};

class RecordingSink : public FactoryMethodSink {
public:
  void addFactoryMethod(Feature& feature, const String& className, const String& layerName,
                        const String& baseInterface, const String& declaration, const String& arguments) override {
    calls.push_back(std::string(feature.bindingUnitName().Text()) + " " + className.Text() + " " + layerName.Text() +
                    " [" + baseInterface.Text() + "] [" + declaration.Text() + "] [" + arguments.Text() + "]");
  }
  void addStaticForwarders(Feature& feature, const String& superText, const String& classText) override {
    calls.push_back(std::string(feature.bindingUnitName().Text()) + " " + superText.Text() + " | " + classText.Text());
  }
  void addUnitDefinition(Feature& feature, const String& text) override {
    calls.push_back(std::string(feature.bindingUnitName().Text()) + " defines " + text.Text());
  }
  std::vector<std::string> calls;
};

TEST(FactoryMethodHook, EveryLayerAndEveryStaticMethod) {
  TestTree tree;
  tree.file("src/p.equation", "A\nnet dynamicload\n");
  tree.file("src/A/Base.h", "class Base {\npublic:\n  int b() { return 0; }\n};\n");
  tree.file("src/net/Base.h", "refines class Base {\npublic:\n  int b() { return 1; }\n};\n");
  tree.file("src/A/Shape.h", "class Shape : public Base {\npublic:\n  static int count(int k) { return k; }\n};\n");
  tree.file("src/net/Shape.h", "refines class Shape {\npublic:\n  void draw() { }\n};\n");
  std::vector<std::string> args = {VEXA_BINARY, "-noline", "-o=" + tree.path("out"), tree.path("src/p")};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ModelParser parser;  // outlives the composer's module files
  parser.dumpSourceModels = false;
  TestComposer composer;
  composer.setParser(&parser);
  OptionRegistry registry;
  ASSERT_TRUE(registry.parse(static_cast<int>(args.size()), argv.data(), composer.options()));
  ASSERT_TRUE(composer.init(false));
  StaticClassGeneration generation;
  RecordingSink sink;
  generation.setFactoryMethodSink(&sink);
  composer.setGeneration(&generation);
  {
    ConsoleCapture quiet;
    ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
    composer.start();
  }
  EXPECT_FALSE(composer.hasErrors());
  std::vector<std::string> expected;
  // Classes in the map's order; layers in module order within each.
  for (auto& entry : composer.project().classes) {
    std::string name(entry.value->name.Text());
    if (name == "Base") {
      expected.push_back("base Base Base__base [] [] []");
      expected.push_back("net Base Base__net [] [] []");
    } else {
      // A static method of one unit is defined in the unit's source as a
      // call of the layer that defines it, not of the interface.
      expected.push_back("base defines int Shape::count(int k) { return Shape__base::count(k); }");
      expected.push_back("base Shape Shape__base [Base] [] []");
      expected.push_back("net Shape Shape__net [] [] []");
    }
  }
  EXPECT_EQ(expected, sink.calls);
}

}  // namespace
}  // namespace vexa
