// Tests of a generated file seen through change detection: a rewrite with
// the same text is unchanged and gets its old time back, another text is
// changed.
#include "codegen/generated_file_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_info.h"
#include "platform/files.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

FileTime timeOf(const std::string& path) {
  FileInfo info;
  return info.fill(path.c_str()) ? info.modificationTime : FileTime();
}

TEST(GeneratedFileOutput, ChangedAndRestoredTime) {
  TestTree tree;
  std::string path = tree.file("Shape.h", "class Shape {};\n");
  const FileTime old(1000000000, 42);
  struct Case {
    const char* text;
    bool changed;
  } cases[] = {{"class Shape {};\n", false}, {"class Shape { int x; };\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(writeWholeFile(path.c_str(), "class Shape {};\n", 16));
    ASSERT_TRUE(setWriteTime(path.c_str(), old));
    GeneratedFile* file = GeneratedFile::get(path.c_str(), WriterOptions());
    file->write(c.text);
    file->close();
    GeneratedFileOutput output(file);
    EXPECT_EQ(std::string(output.path().Text()), path);
    EXPECT_EQ(output.changed(), c.changed);
    if (!output.changed()) output.restoreTime();
    EXPECT_EQ(timeOf(path) == old, !c.changed);
    GeneratedFile::closeAll();
  }
}

}  // namespace
}  // namespace vexa
