// Tests of class files by binding unit, the product-line decision along
// the use graph, the product-line members and the matching of functions
// across the modules of a class.
#include "codegen/class_composition.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "codegen/function_matching.h"
#include "codegen/product_line.h"
#include "frontend/parse_fixture.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {
namespace {

// Features made from equation lines, with modules of one class.
class Product {
public:
  Feature* feature(const char* line) {
    EquationEntry* entry = EquationEntry::parse(line, static_cast<uint32_t>(strlen(line)));
    entries_.emplace_back(entry);
    ConsoleCapture quiet;  // the folders do not exist
    features_.push_back(std::make_unique<Feature>(&project_, String("/nonexistent"), entry));
    return features_.back().get();
  }
  Module* module(ComposedClass& c, Feature* f) {
    modules_.push_back(std::make_unique<Module>(nullptr, f));
    Module* m = modules_.back().get();
    m->className = c.name;
    addModule(&c, m);
    return m;
  }

private:
  Project project_;
  std::vector<std::unique_ptr<EquationEntry>> entries_;
  std::vector<std::unique_ptr<Feature>> features_;
  std::vector<std::unique_ptr<Module>> modules_;
};

TEST(ClassCompositionTest, OneClassFilePerBindingUnit) {
  Product product;
  Feature* a = product.feature("A");
  Feature* b = product.feature("B");
  Feature* remote = product.feature("R bindingunit net.remote");
  ComposedClass shape(String("Shape"));
  Module* m1 = product.module(shape, a);
  Module* m2 = product.module(shape, remote);
  Module* m3 = product.module(shape, b);

  Compositions compositions;
  ClassComposition& split = compositions.of(shape);
  EXPECT_FALSE(split.singleBindingUnit);
  EXPECT_TRUE(split.hasDynamicPart);
  ASSERT_EQ(2, split.classFiles.Count());
  EXPECT_STREQ("base", split.classFiles[0]->bindingUnitName.Text());
  EXPECT_STREQ("net.remote", split.classFiles[1]->bindingUnitName.Text());
  EXPECT_EQ(split.classFiles[0], split.classFileOf(m1));
  EXPECT_EQ(split.classFiles[0], split.classFileOf(m3));
  EXPECT_EQ(split.classFiles[1], split.classFileOf(m2));

  ComposedClass plain(String("Plain"));
  product.module(plain, a);
  product.module(plain, b);
  ClassComposition& one = compositions.of(plain);
  EXPECT_TRUE(one.singleBindingUnit);
  EXPECT_FALSE(one.hasDynamicPart);
  ASSERT_EQ(1, one.classFiles.Count());
  EXPECT_EQ(2, one.classFiles[0]->modules.Count());
}

TEST(ClassCompositionTest, TakingPartFollowsTheUsersTransitively) {
  ComposedClass d(String("D")), u(String("U")), h(String("H")), alone(String("Alone"));
  ClassComposition dynamicClass(&d), user(&u), holder(&h), other(&alone);
  dynamicClass.hasDynamicPart = true;
  addUse(user, dynamicClass);  // U uses D
  addUse(holder, user);        // H holds a U by value
  for (ClassComposition* c : {&holder, &other, &user, &dynamicClass}) decideProductLine(*c, 0);
  EXPECT_EQ(1, dynamicClass.productLineState);
  EXPECT_EQ(1, user.productLineState);
  EXPECT_EQ(1, holder.productLineState);
  EXPECT_EQ(0, other.productLineState);
}

TEST(ClassCompositionTest, MembersOfAClassThatTakesPart) {
  Product product;
  ComposedClass shape(String("Shape"));
  product.module(shape, product.feature("A"));
  ClassComposition composition(&shape);
  formClassFiles(composition);
  composition.productLineState = 1;
  buildProductLineMembers(composition, "Prod");
  EXPECT_TRUE(composition.usesProductLine);
  EXPECT_TRUE(composition.takesPart.holds());
  // The first module declares no class: its name is NULL.
  EXPECT_STREQ(
      "\n\tProd* __SPL_PTR;\tProd& GetSPL() { return *__SPL_PTR; };"
      "\tpublic: NULL* SetSplPtr(Prod& ptr) { __SPL_PTR = (Prod*)&ptr; return this; }",
      composition.productLineMembers.Text());
  // Included, since bodies call the product-line object's factories.
  EXPECT_EQ(0, composition.classFiles[0]->forwardDeclarations.Count());
  ASSERT_EQ(1, composition.classFiles[0]->headerIncludes.Count());
  EXPECT_STREQ("Prod", composition.classFiles[0]->headerIncludes[0].Text());

  ClassComposition none(&shape);
  formClassFiles(none);
  buildProductLineMembers(none, "Prod");
  EXPECT_FALSE(none.takesPart.holds());
  EXPECT_TRUE(none.productLineMembers.IsEmpty());
}

// Modules of the class Shape, one per text, parsed and their functions
// linked.
struct LinkedShape {
  void link(std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
      parsed.push_back(parseText(parser, "Shape.h", text));
      ASSERT_TRUE(parsed.back().model);
      Module* m = product.module(shape, product.feature("F"));
      m->mainClass = parsed.back().model->findClass("Shape");
      modules.push_back(m);
    }
    linkFunctions(shape);
  }
  // The nth function of that name in the module.
  FunctionRecord* record(int module, const char* name, int nth = 0) {
    for (FunctionRecord* r : modules[static_cast<size_t>(module)]->mainClass->functions)
      if (std::string(r->name->text) == name && nth-- == 0) return r;
    ADD_FAILURE() << name;
    return nullptr;
  }
  Product product;
  ComposedClass shape{String("Shape")};
  Parser parser;
  std::vector<ParsedText> parsed;
  std::vector<Module*> modules;
};

TEST(FunctionMatchingTest, NearestEarlierAndLaterMatch) {
  LinkedShape linked;
  ASSERT_NO_FATAL_FAILURE(linked.link({
      "class Shape {\n  void m(int a);\n  void n();\n  Shape();\n};\n",
      "class Shape {\n  void m(char c);\n  void n();\n};\n",  // another m
      "class Shape {\n  void m(int b);\n  Shape();\n  ~Shape();\n};\n",
  }));
  auto record = [&](int module, const char* name) { return linked.record(module, name); };
  FunctionRecord* m0 = record(0, "m");
  FunctionRecord* m1 = record(1, "m");
  FunctionRecord* m2 = record(2, "m");
  EXPECT_EQ(m2, m0->next);  // the char overload in between is another function
  EXPECT_EQ(m0, m2->previous);
  EXPECT_EQ(nullptr, m1->previous);
  EXPECT_EQ(nullptr, m1->next);
  EXPECT_EQ(record(1, "n"), record(0, "n")->next);
  EXPECT_EQ(record(2, "Shape"), record(0, "Shape")->next);
  EXPECT_EQ(nullptr, record(2, "~Shape")->previous);
  EXPECT_EQ(linked.modules[1], m1->module);
}

// A const member and a plain one, or a pointer parameter and a value one,
// are different functions; a reference parameter of another name is the
// same.
TEST(FunctionMatchingTest, ConstAndParameterModifiersTellFunctionsApart) {
  LinkedShape linked;
  ASSERT_NO_FATAL_FAILURE(linked.link({
      "class Shape {\n  int g() const;\n  void p(int* a);\n  void q(int& a);\n};\n",
      "class Shape {\n  int g();\n  void p(int a);\n  void q(int& b);\n};\n",
      "class Shape {\n  int g() const;\n  void p(int* b);\n};\n",
  }));
  auto record = [&](int module, const char* name) { return linked.record(module, name); };
  EXPECT_EQ(record(2, "g"), record(0, "g")->next);
  EXPECT_EQ(nullptr, record(1, "g")->previous);
  EXPECT_EQ(nullptr, record(1, "g")->next);
  EXPECT_EQ(record(2, "p"), record(0, "p")->next);
  EXPECT_EQ(nullptr, record(1, "p")->previous);
  EXPECT_EQ(nullptr, record(1, "p")->next);
  EXPECT_EQ(record(1, "q"), record(0, "q")->next);
  EXPECT_EQ(record(0, "q"), record(1, "q")->previous);
}

// The ref-qualifier tells overloads apart like const does: each of the
// four refines only its own.
TEST(FunctionMatchingTest, RefQualifiersTellFunctionsApart) {
  LinkedShape linked;
  ASSERT_NO_FATAL_FAILURE(linked.link({
      "class Shape {\n  int v() &;\n  int v() const &;\n  int v() &&;\n  int v() const &&;\n};\n",
      "class Shape {\n  int v() const &&;\n  int v() &;\n};\n",
  }));
  FunctionRecord* early[4];
  for (int i = 0; i < 4; ++i) early[i] = linked.record(0, "v", i);
  EXPECT_EQ(linked.record(1, "v", 1), early[0]->next);
  EXPECT_EQ(nullptr, early[1]->next);
  EXPECT_EQ(nullptr, early[2]->next);
  EXPECT_EQ(linked.record(1, "v", 0), early[3]->next);
  EXPECT_EQ(early[3], linked.record(1, "v", 0)->previous);
}

// Two definitions of one function in one module (the branches of a
// conditional) are alternatives: both lead to the later refinement, and
// a refinement defined twice leads back to the same one.
TEST(FunctionMatchingTest, DefinitionsInBranchesAreAlternatives) {
  LinkedShape linked;
  ASSERT_NO_FATAL_FAILURE(linked.link({
      "class Shape {\n#if A\n  int f() { return 1; }\n#else\n  int f() { return 2; }\n#endif\n};\n",
      "class Shape {\n  int f() { return 3; }\n};\n",
      "class Shape {\n#ifdef B\n  int f() { return 4; }\n#else\n  int f() { return 5; }\n#endif\n};\n",
  }));
  FunctionRecord* a0 = linked.record(0, "f", 0);
  FunctionRecord* a1 = linked.record(0, "f", 1);
  FunctionRecord* b = linked.record(1, "f");
  FunctionRecord* c0 = linked.record(2, "f", 0);
  FunctionRecord* c1 = linked.record(2, "f", 1);
  EXPECT_EQ(a0, a1->alternative);
  EXPECT_EQ(b, a0->next);
  EXPECT_EQ(b, a1->next);
  EXPECT_EQ(a1, b->previous);
  EXPECT_EQ(c0, b->next);
  EXPECT_EQ(b, c0->previous);
  EXPECT_EQ(b, c1->previous);
  EXPECT_EQ(nullptr, c1->next);
}

}  // namespace
}  // namespace vexa
