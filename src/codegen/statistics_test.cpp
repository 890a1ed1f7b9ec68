// Statistics: method counts over parsed classes with refinement links set
// as composition sets them, and the printed report of a small project.
#include "codegen/statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/parse_fixture.h"
#include "platform/temp_folder.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {
namespace {

// Tests the method counts and the printed report on small parsed classes. The fixture builds a
// project of features and modules, parses text for a module, ties each definition's record to that
// module and enters its declaration in a map that plays the part of composition's tables. The
// order matters: modules are added first, then parsed for, then refinements are linked, and only
// then is anything counted, because the expected numbers depend on all three.
class EnteredMap : public EnteredDeclarations {
public:
  const Array<FunctionDeclaration*>* of(const Module& module) const override {
    auto it = map.find(&module);
    // A module for which nothing was entered gives null, as the interface allows. The pointer
    // leads into the map's own node, so it stays valid while other modules are added, but not
    // after the map is cleared.
    return it == map.end() ? nullptr : &it->second;
  }
  std::map<const Module*, Array<FunctionDeclaration*>> map;
};

// A project of features, each in binding unit "base" unless named, with
// one module per feature; what processDefinition would enter is given per
// module.
class StatisticsTest : public ::testing::Test {
protected:
  Feature* addFeature(const char* name, const char* bindingUnit = "") {
    auto entry = std::make_unique<EquationEntry>();
    entry->name = name;
    entry->plainName = name;
    entry->bindingUnit = bindingUnit;
    // An empty unit leaves the entry not dynamic; a named one such as "net.remote" makes it
    // dynamic.
    entry->dynamic = *bindingUnit != 0;
    auto* feature = new Feature(&project_, folder_.root(), entry.get());
    // The feature was built with the raw pointer, so the entry must stay alive at the same
    // address. Moving the unique_ptr passes on ownership only, and growth of the vector does not
    // move the entry.
    entries_.push_back(std::move(entry));
    project_.Append(feature);
    return feature;
  }
  Module* addModule(Feature* feature, int32_t lines = 0) {
    auto* module = new Module(nullptr, feature);
    module->linesOfCode = lines;
    feature->modules.Append(module);
    return module;
  }
  // Parses the text and enters every definition of it for the module,
  // each record belonging to that module.
  FileModel* parseFor(Module* module, const char* name, const char* text) {
    // The result is kept for the whole test, because the entered map and the record links point
    // into its model.
    parsed_.push_back(parseText(name, text));
    FileModel* model = parsed_.back().model.get();
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and null is returned for the caller to test.
    EXPECT_NE(model, nullptr) << parsed_.back().out.Text();
    if (!model) return nullptr;
    for (FunctionDefinition* d : model->definitions) {
      d->declaration->record->module = module;
      // The first definition creates the module's array; text without definitions leaves the
      // module without one.
      entered_.map[module].Append(d->declaration);
    }
    return model;
  }
  // Links each definition of `later` to the one of the same index in
  // `earlier`.
  void refine(FileModel* later, FileModel* earlier) {
    // Pairing goes by position and not by name, so both texts must define their methods in the
    // same order, and `earlier` needs at least as many as `later`.
    for (int32_t i = 0; i < later->definitions.Count(); ++i) {
      FunctionRecord* f = later->definitions[i]->declaration->record;
      FunctionRecord* p = earlier->definitions[i]->declaration->record;
      f->previous = p;
      p->next = f;
    }
  }
  MethodCounts countAll() {
    // One object is passed through all modules, since countMethods adds to what is already there.
    MethodCounts counts;
    for (Feature* feature : project_)
      for (Module* module : feature->modules) countMethods(*module, entered_, counts);
    return counts;
  }

  std::vector<std::unique_ptr<EquationEntry>> entries_;
  TempFolder folder_;
  std::vector<ParsedText> parsed_;
  Project project_;  // destroyed first: it deletes the features and modules
  EnteredMap entered_;
};

void expectCounts(const MethodCounts& c, int32_t methods, int32_t methodsInlined,
                  int32_t extensions, int32_t extensionsInlined) {
  EXPECT_EQ(c.methods, methods);
  EXPECT_EQ(c.methodsInlined, methodsInlined);
  EXPECT_EQ(c.extensions, extensions);
  EXPECT_EQ(c.extensionsInlined, extensionsInlined);
}

TEST_F(StatisticsTest, ConstructorAndVirtualMethodInBodyAreNotInlined) {
  Module* m = addModule(addFeature("A"));
  parseFor(m, "A.h", "class A {\npublic:\n  A() { }\n  virtual void v() { }\n};\n");
  // Both bodies stand inside the class, so only the exclusion of constructors and virtual methods
  // keeps the inlined count at 0.
  expectCounts(countAll(), 2, 0, 0, 0);
}

TEST_F(StatisticsTest, MethodDefinedInBodyIsInlinedOneDefinedOutsideIsNot) {
  Module* m = addModule(addFeature("A"));
  parseFor(m, "A.h",
           "class A {\npublic:\n  void m() { }\n  static int s() { return 1; }\n  void n();\n};\n"
           "void A::n() { }\n");
  // m and s are inlined, static or not. n is entered once, through its definition outside the
  // class, which makes 3 methods and 2 inlined.
  expectCounts(countAll(), 3, 2, 0, 0);
}

TEST_F(StatisticsTest, RefinementsCountAsExtensionsInlinedOnlyWithinOneBindingUnit) {
  const char* base = "class A {\npublic:\n  virtual void m() { }\n  A() { }\n};\n";
  const char* refinement = "refines class A {\npublic:\n  void m() { }\n  A() { }\n};\n";
  struct Case {
    const char* refiningUnit;
    int32_t methodsInlined, extensionsInlined;
  };
  const Case cases[] = {{"", 2, 2}, {"net.remote", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refiningUnit);
    // The project still holds the features of the previous case. With the map emptied their
    // modules add nothing; otherwise the second case would count 8 methods instead of 4.
    entered_.map.clear();
    Module* a = addModule(addFeature("A"));
    Module* b = addModule(addFeature("B", c.refiningUnit));
    FileModel* ma = parseFor(a, "a/A.h", base);
    FileModel* mb = parseFor(b, "b/A.h", refinement);
    ASSERT_TRUE(ma && mb);
    refine(mb, ma);
    // A's virtual method and constructor: 2 methods, none inlined; B's two
    // refinements: 2 methods and 2 extensions.
    expectCounts(countAll(), 4, c.methodsInlined, 2, c.extensionsInlined);
  }
}

TEST_F(StatisticsTest, RefinementOfUnknownModuleIsNotInlined) {
  Module* a = addModule(addFeature("A"));
  Module* b = addModule(addFeature("B"));
  FileModel* ma = parseFor(a, "a/A.h", "class A {\n  void m() { }\n};\n");
  FileModel* mb = parseFor(b, "b/A.h", "refines class A {\n  void m() { }\n};\n");
  ASSERT_TRUE(ma && mb);
  refine(mb, ma);
  // Without a module for the refined record, no common binding unit can be found. A's own method
  // still counts as inlined, so the result is 2 methods with 1 inlined and 1 extension with none.
  ma->definitions[0]->declaration->record->module = nullptr;
  expectCounts(countAll(), 2, 1, 1, 0);
}

TEST_F(StatisticsTest, ReportListsFeaturesInProjectOrderThenTotals) {
  Feature* first = addFeature("gfx.base");
  Module* a = addModule(first, 3);
  // A second module without entered declarations: its lines still count, 3 + 2 = 5 for the
  // feature.
  addModule(first, 2);
  Module* b = addModule(addFeature("gfx.fill"), 4);
  addFeature("empty");
  FileModel* ma = parseFor(a, "a/Shape.h",
                           "class Shape {\npublic:\n  void draw() { }\n  virtual int n() { return 0; }\n};\n");
  FileModel* mb = parseFor(b, "b/Shape.h", "refines class Shape {\npublic:\n  void draw() { }\n};\n");
  ASSERT_TRUE(ma && mb);
  refine(mb, ma);
  ConsoleCapture capture;
  printStatistics(project_, &entered_);
  EXPECT_STREQ(capture.out().Text(),
               "layer gfx.base: 5 LoC\n"
               "layer gfx.fill: 4 LoC\n"
               "layer empty: 0 LoC\n"
               "*** total: 9 LoC\n"
               "*** 3 methods (2 inlined), 1 extensions (1 inlined)\n");
}

TEST_F(StatisticsTest, ReportWithoutCompositionHasZeroMethodCounts) {
  addModule(addFeature("A"), 7);
  ConsoleCapture capture;
  printStatistics(project_, nullptr);
  EXPECT_STREQ(capture.out().Text(),
               "layer A: 7 LoC\n*** total: 7 LoC\n*** 0 methods (0 inlined), 0 extensions (0 inlined)\n");
  // Without features the layer lines vanish, but both total lines are still printed.
  Project empty;
  ConsoleCapture again;
  printStatistics(empty, nullptr);
  EXPECT_STREQ(again.out().Text(),
               "*** total: 0 LoC\n*** 0 methods (0 inlined), 0 extensions (0 inlined)\n");
}

}  // namespace
}  // namespace vexa
