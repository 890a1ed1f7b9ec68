// Tests of the feature-configuration expansion.
#include "codegen/feature_config_expansion.h"

#include <gtest/gtest.h>

#include "codegen/codegen_test_support.h"

namespace vexa {
namespace {

// A block comment reaches us in pieces; the table goes after its end.
TEST(FeatureConfigExpansionTest, EnumeratorsAndNameTableAfterTheirComments) {
  auto unit = scanUnit("DynamicFeatureConfig.h",
                       "class DynamicFeatureConfig {\n  enum {\n  // <ADD_FEATURES />\n  };\n"
                       "  void fill() { /* <ADD_FEATURE_MAPPING /> */ }\n};\n");
  Array<String> names;
  names.Append(String("X"));
  names.Append(String("Y"));
  expandFeatureConfig(unit->tokens.first(), names);
  String text;
  StringOutput out(text);
  unit->print(out);
  EXPECT_STREQ(
      "class DynamicFeatureConfig {\n  enum {\n  // <ADD_FEATURES />\nfeature_X,\nfeature_Y,\n\n  };\n"
      "  void fill() { /* <ADD_FEATURE_MAPPING /> */\n"
      "m_FeatureNames[feature_X]=\"X\";m_FeatureNames[feature_Y]=\"Y\"; }\n};\n",
      text.Text());
}

}  // namespace
}  // namespace vexa
