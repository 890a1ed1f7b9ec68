// Tests of the near-miss measure behind the "did you mean" hints.
#include "core/near_names.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(NearNames, EditDistance) {
  struct Case {
    const char* a;
    const char* b;
    int32_t distance;
  };
  const Case cases[] = {
      {"", "", 0},           {"gpp", "gpp", 0},         {"gp", "gpp", 1},
      {"gpx", "gpp", 1},     {"dynamiclod", "dynamicload", 1},
      {"dynamcilink", "dynamiclink", 1},  // two neighbours swapped
      {"Colr", "Color", 1},  {"abc", "", 3},            {"kitten", "sitting", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
}

TEST(NearNames, NearMissesAndTheNearest) {
  EXPECT_TRUE(isNearMiss("GPP", "gpp"));
  EXPECT_TRUE(isNearMiss("eqnly", "eqonly"));
  EXPECT_FALSE(isNearMiss("gpp", "gpp"));  // the name itself
  EXPECT_FALSE(isNearMiss("x", "s"));      // short names are near everything short
  EXPECT_FALSE(isNearMiss("verbose", "noline"));
  EXPECT_FALSE(isNearMiss("Red", "Base"));

  Array<String> names;
  for (const char* name : {"eq", "eqonly", "linkdir", "noline"}) names.Append(String(name));
  EXPECT_STREQ(nearestName("eqonl", names).Text(), "eqonly");
  EXPECT_STREQ(nearestName("linkdri", names).Text(), "linkdir");
  EXPECT_STREQ(nearestName("e", names).Text(), "");
  EXPECT_STREQ(nearestName("colour", names).Text(), "");
}

}  // namespace
}  // namespace vexa
