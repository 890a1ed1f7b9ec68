// Tests of ".dep" files: reading every kind of line, the written format,
// no file for no names, and the replacement through a temporary file.
#include "output/dependency_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files.h"
#include "project/composed_class.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

std::set<std::string> keys(const HashMap<bool>& set) {
  std::set<std::string> result;
  for (const auto& entry : set) result.insert(entry.key.Text());
  return result;
}

TEST(DependencyFile, ReadsEveryKindOfLine) {
  struct Case {
    const char* text;
    std::set<std::string> decl;
    std::set<std::string> impl;
  } cases[] = {
      {"decl:B\nimpl:C\n", {"B"}, {"C"}},
      {"impl:C\r\ndecl:B\r\n", {"B"}, {"C"}},  // line ends of two characters
      {"impl:C\r\r\n", {}, {"C"}},
      {"Shape\n", {"Shape"}, {}},               // a bare name declares
      {"CShape\n", {"CShape"}, {}},             // kept as written; looked up later
      {"abc\nimpl", {"abc", "impl"}, {}},      // short lines, no final line feed
      {"\n\n\r\ndecl:X", {"X"}, {}},
      {"declB\nimplC:\n", {"declB", "implC:"}, {}},
      {"impl:\n", {}, {""}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ComposedClass record{String("A")};
    addDependencies(record, String(c.text));
    EXPECT_EQ(keys(record.record.declNames), c.decl);
    EXPECT_EQ(keys(record.record.implNames), c.impl);
  }
}

// The time the class's output was composed from: a "sources:" line with
// seconds, a dot and nine digits; any other text after the prefix is no
// time and no name either.
TEST(DependencyFile, SourcesLineHoldsTheNewestModuleTime) {
  struct Case {
    const char* text;
    FileTime time;
    std::set<std::string> decl;
  } cases[] = {
      {"decl:B\nsources:1000000101.000000005\n", FileTime(1000000101, 5), {"B"}},
      {"sources:1700000000.123456789\r\n", FileTime(1700000000, 123456789), {}},
      {"sources:12\n", FileTime(), {}},
      {"sources:12.5\n", FileTime(), {}},
      {"sources:-1.000000000\n", FileTime(), {}},
      {"sources:1.0000000001\n", FileTime(), {}},
      {"sources:x.000000000\n", FileTime(), {}},
      {"sources:\n", FileTime(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ComposedClass record{String("A")};
    addDependencies(record, String(c.text));
    EXPECT_EQ(record.record.sourcesTime, c.time);
    EXPECT_EQ(keys(record.record.declNames), c.decl);
    EXPECT_EQ(record.record.implNames.Count(), 0);
  }

  ComposedClass written{String("A")};
  written.record.implNames.Slot("B") = true;
  written.record.sourcesTime = FileTime(1000000101, 5);
  EXPECT_STREQ(dependencyText(written).Text(), "impl:B\nsources:1000000101.000000005\n");
  written.record.implNames.Clear();
  EXPECT_STREQ(dependencyText(written).Text(), "sources:1000000101.000000005\n");
}

// A name ends at a NUL byte; the carriage returns before it end the line
// as they do before a line feed, so the name written back reads back the
// same (a record once cut at the NUL gave "B\r", written back and read as
// "B").
TEST(DependencyFile, ANameEndsAtANulByte) {
  const char bytes[] = "decl:B\r\0x\nimpl:C\0\r\nD\0\n";
  ComposedClass record{String("A")};
  String text;
  text.Append(bytes, sizeof(bytes) - 1);
  addDependencies(record, text);
  EXPECT_EQ(keys(record.record.declNames), (std::set<std::string>{"B", "D"}));
  EXPECT_EQ(keys(record.record.implNames), (std::set<std::string>{"C"}));
}

TEST(DependencyFile, ReadFromBasePath) {
  TestTree tree;
  ComposedClass record{String("A")};
  record.record.basePath = String(tree.path("out/A").c_str());
  readDependencies(record);  // no file: nothing
  EXPECT_EQ(record.record.declNames.Count(), 0);
  tree.file("out/A.dep", "decl:B\r\nimpl:C\r\n");
  readDependencies(record);
  EXPECT_EQ(keys(record.record.declNames), (std::set<std::string>{"B"}));
  EXPECT_EQ(keys(record.record.implNames), (std::set<std::string>{"C"}));
}

TEST(DependencyFile, WritesDeclThenImplWithoutTheOwnName) {
  TestTree tree;
  tree.folder("out");
  ComposedClass record{String("A")};
  record.record.basePath = String(tree.path("out/A").c_str());
  // Set order: bucket by bucket ("B" 8, "C" 9, "D" 10), one name each.
  record.record.implNames.Slot("D") = true;
  record.record.implNames.Slot("A") = true;
  record.record.implNames.Slot("B") = true;
  record.record.declNames.Slot("C") = true;
  record.record.declNames.Slot("A") = true;
  record.record.declNames.Slot("B") = true;
  writeDependencies(record);
  String text;
  ASSERT_TRUE(readWholeFile(tree.path("out/A.dep").c_str(), text));
  EXPECT_STREQ(text.Text(), "decl:B\ndecl:C\nimpl:B\nimpl:D\n");
  struct stat st;
  ASSERT_EQ(stat(tree.path("out/A.dep").c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
  // Only the record is left: the temporary file went into its place.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tree.path("out"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);

  // Read back, the record gives the same sets.
  ComposedClass again{String("A")};
  again.record.basePath = record.record.basePath;
  readDependencies(again);
  EXPECT_EQ(keys(again.record.declNames), (std::set<std::string>{"B", "C"}));
  EXPECT_EQ(keys(again.record.implNames), (std::set<std::string>{"B", "D"}));
}

TEST(DependencyFile, NoNamesNoFileAndAnOldRecordGoes) {
  TestTree tree;
  std::string dep = tree.file("out/A.dep", "impl:B\n");
  ComposedClass record{String("A")};
  record.record.basePath = String(tree.path("out/A").c_str());
  record.record.implNames.Slot("A") = true;  // its own name only
  EXPECT_STREQ(dependencyText(record).Text(), "");
  writeDependencies(record);
  EXPECT_FALSE(tree.exists("out/A.dep"));

  // No output folder to write into: nothing happens, nothing breaks.
  ComposedClass nowhere{String("B")};
  nowhere.record.basePath = String(tree.path("missing/B").c_str());
  nowhere.record.declNames.Slot("A") = true;
  writeDependencies(nowhere);
  EXPECT_FALSE(tree.exists("missing"));
}

}  // namespace
}  // namespace vexa
