// Tests of the feature-activity check's parts: which features are
// configured and with which names (derivatives in equation order), the
// fallback of each kind of function, and the guard's condition.
#include "codegen/feature_activity_check.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::string joined(const Array<String>& names) {
  std::string text;
  for (const String& n : names) text += std::string(n.Text()) + ";";
  return text;
}

TEST(FeatureActivityTest, ConfiguredFeaturesAndTheirNames) {
  // Z sorts before A in a derivative's set of parents; the names follow
  // the equation. B/C combines two features without names.
  TestTree tree;
  tree.file("src/p.equation", "A Alpha\nB\nC\nZ Zeta\nY Alpha\n");
  for (const char* f : {"src/B", "src/C", "src/Z", "src/Y", "src/AZ", "src/BC", "src/AY"}) tree.folder(f);
  tree.file("src/A/Z.link", "../AZ");
  tree.file("src/A/Y.link", "../AY");
  tree.file("src/B/C.link", "../BC");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  struct Case {
    const char* feature;
    bool configured;
    const char* names;
  } cases[] = {
      {"A", true, "Alpha;"}, {"B", false, ""}, {"A/Z", true, "Alpha;Zeta;"},
      {"B/C", false, ""},    {"A/Y", true, "Alpha;"},  // one switch for one name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    Feature* f = project.findFeature(c.feature);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(c.configured, isConfigured(*f));
    Array<String> names;
    featureConfigNames(*f, names);
    EXPECT_EQ(c.names, joined(names));
  }
}

TEST(FeatureActivityTest, FallbackOfEachKind) {
  struct Case {
    GuardedKind kind;
    const char* earlier;
    const char* arguments;
    const char* expected;
  } cases[] = {
      {kGuardedFunction, "A_draw", "c,d", "{ return A_draw(c,d);  } "},
      {kGuardedFunction, "A_size", "", "{ return A_size();  } "},
      {kGuardedConstructor, "A_Shape", "w", "{ A_Shape(w); return; } "},
      {kGuardedDestructor, "~A_Shape_destructor", "", "{ A_Shape_destructor(); return; } "},
      {kGuardedFunction, "", "c", "throw (const char*)\"missing method implementation: draw\""},
      {kGuardedConstructor, "", "w", "throw (const char*)\"missing method implementation: draw\""},
      {kGuardedDestructor, "", "", "{ return; } "},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, featureFallback(c.kind, String(c.earlier), String(c.arguments), String("draw")).Text());
}

TEST(FeatureActivityTest, GuardJoinsTheSwitches) {
  Array<String> names;
  names.Append(String("A"));
  names.Append(String("B"));
  EXPECT_STREQ(
      "\n\t    if (! (Config::GetInstance().IsFeatureActive(DynamicFeatureConfig::feature_A)"
      "\r\n\t\t\t && Config::GetInstance().IsFeatureActive(DynamicFeatureConfig::feature_B)) ) { return; } ;",
      featureActivityGuard(names, String("{ return; } ")).Text());
}

}  // namespace
}  // namespace vexa
