// Tests of the driver's start-up and equation loading.
#include "driver/composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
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

class TestComposer : public Composer {
public:
  TestComposer() = default;
};

std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Sets the options as the command line would (the program name first).
void parseOptions(std::vector<std::string> args) {
  args.insert(args.begin(), "vexa");
  std::vector<char*> argv = argvOf(args);
  OptionRegistry::instance().reset();
  ASSERT_TRUE(OptionRegistry::instance().parse(static_cast<int>(args.size()), argv.data()));
}

std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

bool initWith(Composer& composer, std::vector<std::string> args) {
  args.insert(args.begin(), VEXA_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return composer.init(static_cast<int>(args.size()), argv.data(), false);
}

TEST(Composer, ConfigKeys) {
  const char* cases[][3] = {
      {"-gpp", "gpp", ""},        {"-gpp=yes", "gpp", "yes"},  {"--x=1=2", "x", "1=2"},
      {"\"-q\"", "q", ""},     {"-\"name\"=v", "name", "v"}, {"equation", "equation", ""},
      {"-", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    String value;
    EXPECT_STREQ(DriverBase::configKey(c[0], &value).Text(), c[1]);
    EXPECT_STREQ(value.Text(), c[2]);
  }
}

TEST(Composer, InitRecordsProgramAndSwitchesGpp) {
  setGppOutput(false);
  {
    TestComposer composer;
    ConsoleCapture capture;
    EXPECT_TRUE(initWith(composer, {"-noline", "product"}));
    EXPECT_STREQ(capture.out().Text(), "");
    EXPECT_FALSE(gppOutput());
    EXPECT_FALSE(composer.programPath().IsEmpty());
    EXPECT_FALSE(composer.programTime().isZero());
    EXPECT_TRUE(composer.frontEndConfig().Contains("noline"));
    EXPECT_TRUE(composer.frontEndConfig().Contains("product"));
    std::string templates(composer.templatesFolder().Text());
    EXPECT_EQ(templates.substr(templates.size() - 14), "/codetemplates");
  }
  for (const char* option : {"-gpp", "-GPP=1"}) {
    SCOPED_TRACE(option);
    setGppOutput(false);
    TestComposer composer;
    ConsoleCapture capture;
    initWith(composer, {option, "product"});
    EXPECT_STREQ(capture.out().Text(), "using gpp settings\n");
    EXPECT_TRUE(gppOutput());
  }
  setGppOutput(false);
}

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
  EXPECT_EQ(composer.addFile(String((f + "/Shape.jak").c_str())), shape);  // refused, slot taken
  ModuleSources* elsewhere = composer.addFile(String(tree.path("g/Shape.h").c_str()));
  EXPECT_NE(elsewhere, shape);
  ModuleSources* point = composer.addFile(String((f + "/Point.java").c_str()));
  EXPECT_NE(point, shape);

  EXPECT_EQ(shape->languageKind(), 1);
  ASSERT_NE(shape->header(), nullptr);
  ASSERT_NE(shape->source(), nullptr);
  EXPECT_EQ(str(shape->source()->path()), tree.path("g/../f/Shape.cpp"));
  EXPECT_EQ(str(shape->secondName()), f);
  EXPECT_EQ(point->languageKind(), 5);
  std::vector<std::string> accepted;
  for (const String& file : composer.files()) accepted.push_back(str(file));
  EXPECT_EQ(accepted, (std::vector<std::string>{f + "/Shape.h", tree.path("g/../f/Shape.cpp"),
                                                tree.path("g/Shape.h"), f + "/Point.java"}));
  EXPECT_EQ(composer.unitList().Count(), 3);
  EXPECT_EQ(composer.addFile(String("")), nullptr);
}

TEST(Composer, LoadEquationMakesModulesOfEveryFeatureInEquationOrder) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\nC\n");
  for (const char* f : {"A", "B", "C"}) tree.file(std::string("src/") + f + "/Shape.h", "class Shape {};\n");
  tree.file("src/B/Point.jak", "class Point {}\n");
  tree.file("src/A/Main.h", "");    // beside Main.cpp: appended, not a module
  tree.file("src/A/Main.cpp", "");
  parseOptions({tree.path("src/p")});
  TestComposer composer;
  ConsoleCapture capture;
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(str(capture.out()), "");
  Project& project = composer.project();
  EXPECT_EQ(str(composer.equationName()), "p");
  ASSERT_EQ(project.Count(), 3);
  EXPECT_EQ(project.modules.Count(), 2);

  ComposedClass** found = project.modules.Find("Shape");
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
  EXPECT_EQ(shape->lastModule, shape->modules[2]);
  ComposedClass* point = *project.modules.Find("Point");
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
  OptionRegistry::instance().reset();
}

}  // namespace
}  // namespace vexa
