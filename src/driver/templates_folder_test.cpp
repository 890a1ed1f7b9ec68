// Tests of where the code templates and the other shipped folders are
// looked for.
#include "driver/templates_folder.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

// Each shipped folder is looked for beside the binary first, then in the
// installed share folder; another shipped folder installed changes
// nothing.
TEST(TemplatesFolder, BesideFirstThenTheInstalledShareFolder) {
  const struct {
    const char* name;
    String (*find)(const char* programPath);
    const char* other;
  } cases[] = {
      {"codetemplates", templatesFolderFor, "view"},
      {"view", [](const char* programPath) { return shippedFolderFor(programPath, "view"); }, "codetemplates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    String program(dir.root());
    program += "/bin/vexa";
    String beside = joined(String(dir.root()), "/bin/", String(c.name));
    String installed = joined(String(dir.root()), "/share/vexa/", String(c.name));
    String other = joined(String(dir.root()), "/share/vexa/", String(c.other));
    ASSERT_TRUE(makeFolders(other.Text()));

    // Neither exists: the folder beside, where it is looked for first.
    EXPECT_STREQ(c.find(program.Text()).Text(), beside.Text());
    ASSERT_TRUE(makeFolders(installed.Text()));
    EXPECT_STREQ(c.find(program.Text()).Text(), installed.Text());
    ASSERT_TRUE(makeFolders(beside.Text()));
    EXPECT_STREQ(c.find(program.Text()).Text(), beside.Text());
  }
}

}  // namespace
}  // namespace vexa
