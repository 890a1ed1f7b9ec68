// Tests of the make rule that reports what a run read.
#include "driver/dependency_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/file_info.h"
#include "project/project.h"
#include "project/test_tree.h"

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

// A path with a line feed cannot stand in a make rule: the report is
// refused with the path named, and no file is written.
TEST(DependencyReport, PathWithALineFeedIsRefused) {
  TestTree tree;
  tree.file("src/a\nb.equation", "A\n");
  tree.file("src/A/Shape.h", "class Shape {};\n");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/a\nb").c_str())));
  std::string report = tree.path("p.d");
  ASSERT_EQ(setenv("VEXA_DEPENDENCIES_OUTPUT", report.c_str(), 1), 0);
  bool written = writeDependencyReport(project, String(tree.path("templates").c_str()));
  unsetenv("VEXA_DEPENDENCIES_OUTPUT");
  EXPECT_FALSE(written);
  std::string out(capture.out().Text());
  EXPECT_NE(out.find("cannot write the path " + tree.path("src/a\nb.equation") + " into the dependency report " +
                     report + ": it holds a line feed"),
            std::string::npos)
      << out;
  EXPECT_FALSE(fileExists(report.c_str()));
}

}  // namespace
}  // namespace vexa
