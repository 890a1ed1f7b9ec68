// Tests of SourceFileSet: adding and walking paths, filters and iteration,
// configuration from options, and the containment test.
#include "frontend/source_file_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/shortcuts.h"
#include "platform/temp_folder.h"
#include "platform/memory_file.h"

namespace vexa {
namespace {

// Checks SourceFileSet against a small real folder tree, built afresh in a temporary folder for
// each fixture test and removed from the expectations by nothing but its root path. Tests add
// paths, then compare the files, folders and statuses found, the messages printed and what
// iteration returns. The host fixes no order for folder entries, so lists with several entries are
// sorted before they are compared. Two tests change the current directory, which the whole process
// shares, and set it back at their end.
std::vector<std::string> sorted(const Array<String>& a) {
  std::vector<std::string> v;
  for (const String& s : a) v.emplace_back(s.Text());
  std::sort(v.begin(), v.end());
  return v;
}

// A folder tree:  feat/a.h  feat/a.cpp  feat/sub/b.h  feat/sub/deep/c.h
// other/d.h  and the dangling link feat/gone.h.
class SourceFileSetTest : public ::testing::Test {
protected:
  // Each parent folder comes before its children in the list, so no makeFolder call has to create
  // a missing level. The link's target does not exist, which gives the walks an entry that has a
  // name but no file behind it.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    root_ = std::string(dir_.root().Text());
    for (const char* folder : {"feat", "feat/sub", "feat/sub/deep", "other"})
      ASSERT_TRUE(makeFolder(dir_.path(folder).Text()));
    for (const char* file : {"feat/a.h", "feat/a.cpp", "feat/sub/b.h", "feat/sub/deep/c.h", "other/d.h"})
      ASSERT_TRUE(writeWholeFile(dir_.path(file).Text(), "x", 1));
    ASSERT_EQ(symlink("missing", dir_.path("feat/gone.h").Text()), 0);
    // Reports go to memory from here on, so a test can compare the exact text through printed().
    messages_.setOutput(memory_.file());
  }
  std::string printed() { return memory_.text(); }
  std::string p(const char* relative) { return root_ + "/" + relative; }

  TempFolder dir_;
  std::string root_;
  MemoryFile memory_;
  // Declared after memory_, which it writes to, and before set_, which holds a pointer to it.
  // Members are destroyed in reverse order, so each outlives its user.
  MessageStream messages_{nullptr};
  SourceFileSet set_{&messages_};
};

TEST_F(SourceFileSetTest, AFlatWalkListsFilesAndFolders) {
  set_.addPath(p("feat").c_str(), nullptr, false, true);
  EXPECT_EQ(sorted(set_.files()), (std::vector<std::string>{p("feat/a.cpp"), p("feat/a.h")}));
  EXPECT_EQ(sorted(set_.directories()), (std::vector<std::string>{p("feat/sub")}));
  // The three are a.h, a.cpp and the folder sub: folders get a status too.
  EXPECT_EQ(set_.statuses().Count(), 3);  // the dangling link has no status
  ASSERT_EQ(set_.paths().Count(), 1);
  EXPECT_STREQ(set_.paths()[0].source.Text(), (p("feat") + "/").c_str());
  EXPECT_FALSE(set_.paths()[0].hasDestination);
  EXPECT_EQ(printed(), "");
}

TEST_F(SourceFileSetTest, ARecursiveWalkDescends) {
  set_.addPath(p("feat").c_str(), "out", true, false);
  EXPECT_EQ(sorted(set_.files()), (std::vector<std::string>{p("feat/a.cpp"), p("feat/a.h"),
                                                            p("feat/sub/b.h"), p("feat/sub/deep/c.h")}));
  EXPECT_EQ(sorted(set_.directories()), (std::vector<std::string>{p("feat/sub"), p("feat/sub/deep")}));
  EXPECT_EQ(set_.statuses().Count(), 0);
  // A relative destination stays relative and only gains its closing slash.
  EXPECT_STREQ(set_.paths()[0].destination.Text(), "out/");
}

TEST_F(SourceFileSetTest, ASubfolderOfAKnownFolderAddsNothing) {
  set_.addPath(p("feat").c_str(), nullptr, true, false);
  set_.addPath(p("feat/sub").c_str(), nullptr, true, false);
  EXPECT_EQ(set_.paths().Count(), 1);
  EXPECT_EQ(set_.files().Count(), 4);
  // The parent after the subfolder is added and walked, files once each.
  SourceFileSet set(&messages_);
  // This walk lists b.h and c.h. The walk of feat then meets both again and adds only a.h and
  // a.cpp, so the set ends with the same four files as set_.
  set.addPath(p("feat/sub").c_str(), nullptr, true, false);
  set.addPath(p("feat").c_str(), nullptr, true, false);
  EXPECT_EQ(set.paths().Count(), 2);
  EXPECT_EQ(sorted(set.files()), sorted(set_.files()));
}

TEST_F(SourceFileSetTest, AFolderThatCannotBeOpenedIsReported) {
  set_.addPath(p("feat").c_str(), nullptr, false, false);
  set_.addPath(p("nowhere").c_str(), nullptr, false, false);
  // The folder is named with the slash that was added to the source.
  EXPECT_EQ(printed(), "error: Couldn't open directory `" + p("nowhere") + "/'.\n");
  EXPECT_EQ(set_.files().Count(), 2);  // what was found before stays
}

TEST_F(SourceFileSetTest, ADestinationAloneIsKept) {
  set_.addPath(nullptr, "out\\gen", false, false);
  ASSERT_EQ(set_.paths().Count(), 1);
  EXPECT_FALSE(set_.paths()[0].hasSource);
  EXPECT_STREQ(set_.paths()[0].destination.Text(), "out/gen/");
  // With neither source nor destination there is nothing to pair, so the count stays at one.
  set_.addPath(nullptr, nullptr, false, false);
  EXPECT_EQ(set_.paths().Count(), 1);
}

TEST_F(SourceFileSetTest, ALinkLoopIsWalkedOnce) {
  // The link sits in feat/sub, so ".." leads back to feat. The count of 4 shows that no file is
  // listed again under a longer path such as feat/sub/up/a.h.
  ASSERT_EQ(symlink("..", dir_.path("feat/sub/up").Text()), 0);
  set_.addPath(p("feat").c_str(), nullptr, true, false);
  EXPECT_EQ(set_.files().Count(), 4);
}

TEST_F(SourceFileSetTest, IteratingThroughAPattern) {
  set_.addPath(p("feat").c_str(), nullptr, true, false);
  FileIterator all;
  std::vector<std::string> seen;
  while (const char* f = set_.nextFile(all)) seen.emplace_back(f);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(all.index, 0);  // rewound at the end
  // After the null, the same iterator begins again with the first file.
  EXPECT_STREQ(set_.nextFile(all), set_.files()[0].Text());
  FileIterator headers("\\.h$");
  seen.clear();
  while (const char* f = set_.nextFile(headers)) seen.emplace_back(f);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{p("feat/a.h"), p("feat/sub/b.h"), p("feat/sub/deep/c.h")}));
}

TEST_F(SourceFileSetTest, ABadPatternIsReportedAndMatchesNothing) {
  set_.addPath(p("feat").c_str(), nullptr, false, false);
  FileIterator bad("(", &messages_);
  EXPECT_FALSE(bad.compiled());
  EXPECT_EQ(set_.nextFile(bad), nullptr);
  // rfind with position 0 tests for a prefix. The rest of the message comes from the regex library
  // and differs between hosts, so the next check only asks that some text follows.
  EXPECT_EQ(printed().rfind("error: RegComp: ", 0), 0u) << printed();
  EXPECT_GT(printed().size(), strlen("error: RegComp: \n"));
}

TEST_F(SourceFileSetTest, ConfiguringFromOptions) {
  auto option = [](const char* name, std::initializer_list<const char*> values) {
    ListOption o;
    o.name = name;
    for (const char* v : values) o.values.Append(String(v));
    return o;
  };
  Array<ListOption> options;
  options.Append(option("-w", {"\\.cpp$"}));
  options.Append(option("-p", {p("feat").c_str()}));
  // Pairs form by position among their own kind, not by neighbouring options: the first -p takes
  // out1 and the second takes out2, although both -d options come before the second -p.
  options.Append(option("-d", {"out1"}));
  options.Append(option("-d", {"out2"}));
  options.Append(option("-p", {p("other").c_str()}));
  options.Append(option("-p", {p("feat/sub").c_str()}));
  options.Append(option("-w", {}));  // no value: ignored
  set_.configure(options);
  ASSERT_EQ(set_.paths().Count(), 2);  // feat/sub lies in feat
  EXPECT_STREQ(set_.paths()[0].destination.Text(), "out1/");
  EXPECT_STREQ(set_.paths()[1].source.Text(), (p("other") + "/").c_str());
  EXPECT_STREQ(set_.paths()[1].destination.Text(), "out2/");
  EXPECT_EQ(set_.patterns().Count(), 1);
  // These are feat/a.h, feat/a.cpp and other/d.h. The -w filter does not shorten this list; it
  // acts in nextFile, which returns only a.cpp below.
  EXPECT_EQ(set_.files().Count(), 3);  // not recursive
  FileIterator all;
  std::vector<std::string> seen;
  while (const char* f = set_.nextFile(all)) seen.emplace_back(f);
  EXPECT_EQ(seen, (std::vector<std::string>{p("feat/a.cpp")}));
}

TEST_F(SourceFileSetTest, CopyFrom) {
  set_.addPath(p("feat").c_str(), "out", false, true);
  set_.addPattern("\\.h$");
  SourceFileSet copy;
  copy.copyFrom(set_);
  EXPECT_EQ(sorted(copy.files()), sorted(set_.files()));
  EXPECT_EQ(copy.paths().Count(), 1);
  EXPECT_EQ(copy.statuses().Count(), set_.statuses().Count());
  FileIterator all;
  // Only one of the two copied files passes the copied filter, so the order in which the folder
  // was read does not matter.
  EXPECT_STREQ(copy.nextFile(all), p("feat/a.h").c_str());
  EXPECT_EQ(copy.nextFile(all), nullptr);
}

TEST_F(SourceFileSetTest, Contains) {
  // The walk is flat, yet feat/sub/deep/c.h counts as inside below: containment depends on the
  // path, not on the files listed.
  set_.addPath(p("feat").c_str(), nullptr, false, false);
  String saved = currentDirectory();
  // Relative rows start from other, so "../feat/a.h" leads into feat while "d.h" stays outside.
  ASSERT_TRUE(changeDirectory(p("other").c_str()));
  ASSERT_TRUE(makeFolder(dir_.path("feature2").Text()));
  ASSERT_TRUE(createShortcut(dir_.path("other/in.lnk").Text(), dir_.path("feat/a.h").Text()));
  struct Row {
    std::string path;
    bool inside;
  } rows[] = {
      {p("feat/a.h"), true},
      {p("feat"), true},
      {p("feat/sub/deep/c.h"), true},
      {p("feat/not-yet-there.h"), true},
      {p("feat/./x/../a.h"), true},
      {"../feat/a.h", true},
      {"./../feat/new/../b.h", true},
      {"..\\feat\\a.h", true},
      {p("other/d.h"), false},
      {"d.h", false},
      {p("feature2"), false},  // a name that only begins like the folder
      {"in.lnk", true},       // a shortcut to a file inside
  };
  // Rows with missing parts are resolved by text: in "./../feat/new/../b.h" the ".." removes new,
  // leaving feat/b.h.
  for (const Row& r : rows) EXPECT_EQ(set_.contains(r.path.c_str()), r.inside) << r.path;
  changeDirectory(saved.Text());
}

TEST(AbsoluteFilePathTest, MissingPathsAreMadeAbsoluteByText) {
  String saved = currentDirectory();
  ASSERT_TRUE(changeDirectory("/tmp"));
  // Read back rather than written as "/tmp", which may itself be a link to another folder.
  String tmp = currentDirectory();
  // The "." is dropped and ".." removes x, leaving no/such/file below the current directory.
  EXPECT_STREQ(absoluteFilePath("no/such/./x/../file").Text(), (std::string(tmp.Text()) + "/no/such/file").c_str());
  EXPECT_STREQ(absoluteFilePath("/no/such/../file").Text(), "/no/file");
  changeDirectory(saved.Text());
}

}  // namespace
}  // namespace vexa
