// Tests of the make rule that reports what a run read.
#include "driver/dependency_report.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(DependencyReport, RuleWithEscapedPathsAndEmptyRules) {
  Array<String> inputs;
  inputs.Append(String("/src/p.equation"));
  inputs.Append(String("/src/my feature"));
  inputs.Append(String("/src/a#b/$x.h"));
  EXPECT_STREQ(dependencyRule(String("/out dir"), inputs).Text(),
               "/out\\ dir: \\\n"
               " /src/p.equation \\\n"
               " /src/my\\ feature \\\n"
               " /src/a\\#b/$$x.h\n"
               "\n/src/p.equation:\n"
               "\n/src/my\\ feature:\n"
               "\n/src/a\\#b/$$x.h:\n");
}

TEST(DependencyReport, RuleWithoutPrerequisites) {
  EXPECT_STREQ(dependencyRule(String("stamp"), Array<String>()).Text(), "stamp:\n");
}

}  // namespace
}  // namespace vexa
