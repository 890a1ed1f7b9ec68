// Tests of where the code templates are looked for.
#include "driver/templates_folder.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

TEST(TemplatesFolder, BesideFirstThenTheInstalledShareFolder) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  String program(dir.root());
  program += "/bin/vexa";
  String beside(dir.root());
  beside += "/bin/codetemplates";
  String installed(dir.root());
  installed += "/share/vexa/codetemplates";

  // Neither exists: the folder beside, where they are looked for first.
  EXPECT_STREQ(templatesFolderFor(program.Text()).Text(), beside.Text());
  ASSERT_TRUE(makeFolders(installed.Text()));
  EXPECT_STREQ(templatesFolderFor(program.Text()).Text(), installed.Text());
  ASSERT_TRUE(makeFolders(beside.Text()));
  EXPECT_STREQ(templatesFolderFor(program.Text()).Text(), beside.Text());
}

}  // namespace
}  // namespace vexa
