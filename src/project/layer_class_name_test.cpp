// Tests of the layer-class name of a class split over binding units, the
// class read back from it, and the unit names made fit for C++.
#include "project/layer_class_name.h"

#include <gtest/gtest.h>

#include "project/sanitized_name.h"

namespace vexa {
namespace {

TEST(LayerClassNameTest, ClassUnitAndCppName) {
  struct Case {
    const char* className;
    const char* unit;
    const char* expected;
  };
  const Case cases[] = {
      {"Shape", "base", "Shape__base"},
      {"Shape", "net.remote", "Shape__net_remote"},
      {"Shape", "tools/net.v2", "Shape__tools_net_v2"},
      {"Shape", "a..b//c", "Shape__a__b__c"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, layerClassName(String(c.className), String(c.unit)).Text()) << c.unit;
}

TEST(LayerClassNameTest, ClassReadBack) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"Shape__net_remote", "Shape"},
      {"Shape__a__b", "Shape"},  // the first "__" ends the class
      {"Shape_net", ""},
      {"Shape", ""},
      {"__net", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.expected, classOfLayerClassName(String(c.name)).Text()) << c.name;
}

TEST(SanitizedNameTest, SlashesAndDotsBecomeUnderscores) {
  EXPECT_STREQ("vexadk_DynConditionalConfig", sanitizedName(String("vexadk.DynConditionalConfig")).Text());
  EXPECT_STREQ("a_b_c", sanitizedName(String("a/b.c")).Text());
  EXPECT_STREQ("plain_name", sanitizedName(String("plain_name")).Text());
}

}  // namespace
}  // namespace vexa
