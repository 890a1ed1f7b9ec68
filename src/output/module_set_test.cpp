// The module set read back from a generated header, and what counts as a
// header vexa generated for a class.
#include "output/module_set.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

const char kHeader[] =
    "#ifndef Shape_h__included\n#define Shape_h__included\n\n//Layer A\n#include <x>\n//Layer B\n"
    "class Shape {\n//**** Layer A ****\n//**** Layer B ****\n};\n#endif //Shape_h__included\n";

TEST(ModuleSet, LayerLinesNameTheFeaturesOnce) {
  Array<String> features = layerFeatures(String(kHeader));
  ASSERT_EQ(features.Count(), 2);
  EXPECT_STREQ(features[0].Text(), "A");
  EXPECT_STREQ(features[1].Text(), "B");
  // A mixin application repeats its feature's line.
  EXPECT_EQ(layerFeatures(String("//Layer A\n//Layer A\n")).Count(), 1);
}

TEST(ModuleSet, OnlyAHeaderWithTheClassGuardAndLayersIsGenerated) {
  EXPECT_TRUE(isGeneratedHeader(String(kHeader), String("Shape")));
  EXPECT_FALSE(isGeneratedHeader(String(kHeader), String("Circle")));
  EXPECT_FALSE(isGeneratedHeader(String("#ifndef Shape_h__included\n#define Shape_h__included\n"
                                        "class Shape {};\n#endif //Shape_h__included\n"),
                                 String("Shape")));
  EXPECT_FALSE(isGeneratedHeader(String("// mine\n"), String("Shape")));
}

}  // namespace
}  // namespace vexa
