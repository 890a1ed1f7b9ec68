// The collaboration model of a small product on disk, loaded as vexa-view
// loads it: the features with their binding and derivatives, the classes
// in byte order, and what each module adds and refines.
#include "view/collaboration_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/composer.h"
#include "frontend/model_parser.h"
#include "platform/console.h"
#include "project/project.h"
#include "project/test_tree.h"
#include "view/product_parsing.h"

namespace vexa {
namespace {

// Builds a five-line equation and its feature folders in a TestTree, loads and parses them with
// the real Composer and ModelParser, and compares the resulting model with tables of expected
// values. The order matters: loadEquation fills the project, parseProductModules parses and links
// its modules, and collaborationModel then reads the members and lines from it. Expected paths are
// kept relative and made absolute by tree.path when compared. The model's String values are turned
// into std::string first, so that comparison goes by content.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

std::vector<std::string> texts(const Array<String>& list) {
  std::vector<std::string> out;
  for (const String& s : list) out.push_back(str(s));
  return out;
}

// Rows are filled by position, in the field order of CollaborationFeature, so a field added in the
// middle shifts the values after it.
struct ExpectedFeature {
  const char* name;
  const char* folder;  // below the tree; "" for none
  const char* unit;
  const char* binding;
  const char* config;
  bool derivative;
  const char* derivativeOf;
};

// Has no field for the second file: the product holds headers only, so source is expected empty
// for each module.
struct ExpectedModule {
  int32_t feature;
  bool refines;
  const char* file;  // below the tree
  int32_t line;
  std::vector<std::string> adds;
  std::vector<std::string> refined;
};

TEST(CollaborationModel, SmallProduct) {
  TestTree tree;
  // B and C name no binding unit and get one of their own name, while D and E share "net". E has
  // no folder in the tree, so its folder is expected empty.
  tree.file("src/p.equation", "A\nB dynamicload\nC dynamiclink debug\nD bindingunit net\nE bindingunit net\n");
  tree.file("src/A/Shape.h",
            "class Shape {\n"
            "public:\n"
            "  int width;\n"
            "  void draw() { }\n"
            "  int area() const;\n"
            "};\n");
  tree.file("src/A/Beta.h", "class Beta {\n};\n");
  tree.file("src/A/B.link", "../AB");  // the derivative A/B
  tree.file("src/B/Shape.h",
            "// B draws more.\n"
            "refines class Shape {\n"
            "public:\n"
            "  void draw() { super::draw(); }\n"
            "  void grow(int by) { width += by; }\n"
            "};\n");
  tree.file("src/AB/Shape.h", "refines class Shape {\n  void show() { }\n};\n");
  // Three cases in one module: draw(int) differs from A's draw() in its parameters and counts as
  // added; area() const matches A's declaration and counts as refined; paint() has no earlier
  // declaration but calls super, and is expected as refined too.
  tree.file("src/C/Shape.h",
            "refines class Shape {\n"
            "  void draw(int times) { }\n"
            "  int area() const { return 0; }\n"
            "  void paint() { super::paint(); }\n"
            "};\n");
  tree.file("src/D/zeta.h", "\n\nclass zeta {\n};\n");

  ModelParser parser;
  parser.dumpSourceModels = false;
  Composer composer;
  composer.setParser(&parser);
  composer.options().readOnly = true;
  ConsoleCapture capture;
  // The path is given without its extension; the model is expected to report the full
  // src/p.equation.
  ASSERT_TRUE(composer.loadEquation(String(tree.path("src/p").c_str())));
  ASSERT_TRUE(parseProductModules(composer.project()));
  CollaborationModel model = collaborationModel(composer.project());
  EXPECT_FALSE(tree.exists("src/.output.p"));  // nothing made for the classes' outputs either

  EXPECT_EQ(str(model.product), "p");
  EXPECT_EQ(str(model.equation), tree.path("src/p.equation"));

  // The derivative A/B takes a place of its own right after B, so C has index 3 and D index 4; the
  // module table below relies on these numbers. A/B shares B's unit and binding, and derivativeOf
  // is A because B.link lies in A's folder.
  const ExpectedFeature features[] = {
      {"A", "src/A", "", "static", "", false, ""},
      {"B", "src/B", "B", "dynamicload", "", false, ""},
      {"A/B", "src/AB", "B", "dynamicload", "", true, "A"},
      {"C", "src/C", "C", "dynamiclink", "debug", false, ""},
      {"D", "src/D", "net", "dynamicload", "", false, ""},
      {"E", "", "net", "dynamicload", "", false, ""},
  };
  // A fatal assertion, since the loop indexes the model by the size of the table.
  ASSERT_EQ(model.features.size(), std::size(features));
  for (size_t i = 0; i < std::size(features); ++i) {
    const ExpectedFeature& e = features[i];
    const CollaborationFeature& f = model.features[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(str(f.name), e.name);
    EXPECT_EQ(str(f.folder), *e.folder ? tree.path(e.folder) : "");
    EXPECT_EQ(str(f.unit), e.unit);
    EXPECT_EQ(str(f.binding), e.binding);
    EXPECT_EQ(str(f.config), e.config);
    EXPECT_EQ(f.derivative, e.derivative);
    EXPECT_EQ(str(f.derivativeOf), e.derivativeOf);
  }

  struct ExpectedClass {
    const char* name;
    std::vector<ExpectedModule> modules;
  };
  const ExpectedClass classes[] = {
      {"Beta", {{0, false, "src/A/Beta.h", 1, {}, {}}}},
      {"Shape",
       {{0, false, "src/A/Shape.h", 1, {"int width", "void draw()", "int area() const"}, {}},
        {1, true, "src/B/Shape.h", 2, {"void grow(int by)"}, {"void draw()"}},
        {2, true, "src/AB/Shape.h", 1, {"void show()"}, {}},
        {3, true, "src/C/Shape.h", 1, {"void draw(int times)"}, {"int area() const", "void paint()"}}}},
      {"zeta", {{4, false, "src/D/zeta.h", 3, {}, {}}}},
  };
  ASSERT_EQ(model.classes.size(), std::size(classes));
  for (size_t i = 0; i < std::size(classes); ++i) {
    const CollaborationClass& c = model.classes[i];
    SCOPED_TRACE(classes[i].name);
    EXPECT_EQ(str(c.name), classes[i].name);
    // Stops the test on a difference, because the inner loop runs over the model's modules and
    // would read past a shorter expected list.
    ASSERT_EQ(c.modules.size(), classes[i].modules.size());
    for (size_t j = 0; j < c.modules.size(); ++j) {
      const ExpectedModule& e = classes[i].modules[j];
      const CollaborationModule& m = c.modules[j];
      SCOPED_TRACE(e.file);
      EXPECT_EQ(m.feature, e.feature);
      EXPECT_EQ(m.refines, e.refines);
      EXPECT_EQ(str(m.file), tree.path(e.file));
      EXPECT_EQ(str(m.source), "");
      EXPECT_EQ(m.line, e.line);
      EXPECT_EQ(texts(m.adds), e.adds);
      EXPECT_EQ(texts(m.refined), e.refined);
    }
  }
}

}  // namespace
}  // namespace vexa
