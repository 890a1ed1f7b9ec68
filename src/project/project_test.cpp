// Tests of the project: directories, feature folders, the folder scan,
// binding units and derivatives, on small feature trees in a temp folder.
#include "project/project.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "project/appended_file.h"
#include "project/binding_unit.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

// Copies by length, so a text with a zero byte inside is compared whole, and gives a type that
// gtest can print when an expectation fails.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

// Walks the project itself, which is the array of its features, so the result shows composition
// order with the derivatives in their places.
std::vector<std::string> names(const Project& project) {
  std::vector<std::string> result;
  for (const Feature* f : project) result.push_back(str(f->name));
  return result;
}

// Runs f with the current directory set to dir.
template <typename F>
void inDirectory(const std::string& dir, F f) {
  // The current directory belongs to the whole process, so it is saved here and put back below. An
  // ASSERT that fails inside f leaves f alone, so the way back is still taken; one that fails here
  // leaves this helper and lets the calling test go on.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  f();
  ASSERT_EQ(chdir(previous), 0);
}

bool contains(const String& text, const std::string& part) { return str(text).find(part) != std::string::npos; }

TEST(Project, DefaultOutputFolderAndEnvCompilerGcc) {
  // The tree is declared before the project in all tests here, so the project is destroyed first
  // and lets go of its output lock while the folder still exists.
  TestTree tree;
  tree.file("src/myproduct.equation", "A\nenv.compiler.gcc\n");
  tree.folder("src/A");
  ConsoleCapture capture;
  Project project;
  // The path is given without its extension, and the equation name is its last component. With no
  // output option set, the output folder is ".output." plus that name inside the source directory,
  // which here is the folder of the equation file.
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/myproduct").c_str())));
  EXPECT_EQ(str(project.sourceDir), tree.path("src"));
  EXPECT_EQ(str(project.equationName), "myproduct");
  EXPECT_EQ(str(project.outputDir), tree.path("src/.output.myproduct"));
  EXPECT_TRUE(folderExists(project.outputDir.Text()));
  // The option comes from the entry's name, as nothing sets gpp beforehand. The entry has no
  // folder in the tree, and the load succeeds all the same.
  EXPECT_TRUE(contains(capture.out(), "found layer env.compiler.gcc. enabling gpp output\n"));
  EXPECT_TRUE(project.options.gpp);
}

TEST(Project, OutputOptionRelativeToTheCurrentDirectory) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  // The first column is the option as a user would type it in the folder "work", the second the
  // expected folder seen from the root of the tree: "../up" leaves "work" and gives "up". The last
  // case shows that backslashes count as separators.
  const char* cases[][2] = {{"./out", "work/out"}, {"../up", "up"}, {"plain/deep", "work/plain/deep"},
                            {".\\back\\slash", "work/back/slash"}};
  tree.folder("work");
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    Project project;
    project.options.outputDirectory = c[0];
    // A relative option is resolved against the directory that is current during the load. The
    // check after this call runs from another directory, so outputDir must be absolute by then.
    inDirectory(tree.path("work"), [&] {
      ConsoleCapture capture;
      ASSERT_TRUE(project.loadEquation(String(tree.path("src/p.equation").c_str())));
    });
    EXPECT_EQ(str(project.outputDir), tree.path(c[1]));
  }
}

// Loaded only to be read, the project names the output folder a run would
// make and makes nothing: no output folder (nor a log in it), no shortcut
// beside a link file.
TEST(Project, ReadOnlyLoadingWritesNothing) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\n");
  tree.folder("src/B");
  tree.folder("src/AB");
  tree.file("src/A/B.link", "../AB");
  Project project;
  // Must be set before the load, as loadEquation sets up the directories and scans the feature
  // folders itself, and those are the steps that would write.
  project.options.readOnly = true;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(str(project.outputDir), tree.path("src/.output.p"));
  EXPECT_FALSE(tree.exists("src/.output.p"));
  EXPECT_EQ(names(project), (std::vector<std::string>{"A", "B", "A/B"}));
  // The link file lies in the folder of A and is named after B, so the derivative A/B is recorded
  // as found in A.
  EXPECT_EQ(str(project[2]->foundIn), "A");
  EXPECT_FALSE(tree.exists("src/A/B.lnk"));
  EXPECT_EQ(capture.out().Length(), 0u) << capture.out().Text();
}

TEST(Project, UnusableDirectoriesFailTheLoad) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  // A regular file cannot have a folder below it, so making "blocker/out" fails for any user, the
  // superuser included, which a test based on permissions could not promise.
  tree.file("blocker", "a file where a folder should be");
  {
    Project project;
    project.options.outputDirectory = tree.path("blocker/out").c_str();
    ConsoleCapture capture;
    EXPECT_FALSE(project.loadEquation(String(tree.path("src/p").c_str())));
    EXPECT_TRUE(contains(capture.out(), "vexa : error: cannot create output directory " + tree.path("blocker/out")));
    // The load stops at the directories, before a feature is made from the entry A.
    EXPECT_EQ(project.Count(), 0);
  }
  {
    Project project;
    // The other way to fail: the source directory must exist already, whereas a missing output
    // directory would be made.
    project.options.sourceDirectory = tree.path("missing").c_str();
    ConsoleCapture capture;
    EXPECT_FALSE(project.loadEquation(String(tree.path("src/p").c_str())));
    EXPECT_TRUE(contains(capture.out(), "error: cannot enter source directory " + tree.path("missing")));
  }
}

TEST(Project, SourceOption) {
  TestTree tree;
  tree.file("eq/p.equation", "A\n");
  tree.folder("features/A");
  Project project;
  // The equation file lies in "eq" and the features elsewhere. Once the option is given, both the
  // feature folders and the default output folder hang on the source directory, so the output goes
  // to "features/.output.p" and nothing to "eq".
  project.options.sourceDirectory = tree.path("features").c_str();
  ASSERT_TRUE(project.loadEquation(String(tree.path("eq/p").c_str())));
  EXPECT_EQ(str(project.sourceDir), tree.path("features"));
  EXPECT_EQ(str(project.outputDir), tree.path("features/.output.p"));
  EXPECT_EQ(str(project[0]->folder), tree.path("features/A"));
}

TEST(Project, FindFeatureFolder) {
  TestTree tree;
  tree.folder("src/a/b/c");
  tree.folder("T/b");
  tree.folder("T/x");
  // Two shortcuts lead to the same folder T. The name "a" also has a real folder in the source
  // directory, so it tests which of the two is preferred; "s" has the shortcut alone.
  tree.shortcut("src/a.lnk", tree.path("T"));
  tree.shortcut("src/s.lnk", tree.path("T"));
  tree.folder("home/src/x");
  tree.folder("home/org/x");
  tree.folder("home/env/y");
  tree.folder("home/MetaLevelProgram/m");
  std::string src = tree.path("src");
  std::string home = tree.path("home");

  Project project;
  project.sourceDir = src.c_str();
  ConsoleCapture capture;
  {
    // The variable is unset for this block, so an environment that happens to define VEXA_HOME
    // cannot change the results.
    ScopedEnv env("VEXA_HOME", nullptr);
    EXPECT_EQ(str(project.findFeatureFolder(String("a.b.c"))), src + "/a/b/c");  // before any shortcut
    // The first component is replaced by the target of its shortcut and the others follow as
    // folders: "s.x" becomes T plus "/x".
    EXPECT_EQ(str(project.findFeatureFolder(String("s.x"))), tree.path("T/x"));
    // A name of one component leaves nothing to put after the target, and the slash stays at the
    // end. Code that joins or compares such a folder must allow for it.
    EXPECT_EQ(str(project.findFeatureFolder(String("s"))), tree.path("T") + "/");
    // The target of the shortcut is used even when the folder below it does not exist, so a report
    // about it names the place the shortcut leads to.
    EXPECT_EQ(str(project.findFeatureFolder(String("s.none"))), tree.path("T/none"));
    EXPECT_EQ(str(project.findFeatureFolder(String("vexadk.x"))), src + "/vexadk/x");  // no library
    // When no lookup finds anything the answer is still a path, the one in the source directory. A
    // caller cannot take a returned path as proof that the folder exists.
    EXPECT_EQ(str(project.findFeatureFolder(String("nowhere.q"))), src + "/nowhere/q");
  }
  {
    // Two backslashes end the value; the expected paths have one plain slash in their place.
    std::string withBackslashes = home + "\\\\";
    ScopedEnv env("VEXA_HOME", withBackslashes.c_str());
    // The component "vexadk" stands for the library's "src" folder, while the other three roots
    // keep their own names on disk.
    const char* cases[][2] = {
        {"vexadk.x", "/src/x"}, {"org.x", "/org/x"}, {"env.y", "/env/y"}, {"MetaLevelProgram.m", "/MetaLevelProgram/m"},
    };
    for (auto& c : cases) {
      SCOPED_TRACE(c[0]);
      EXPECT_EQ(str(project.findFeatureFolder(String(c[0]))), home + c[1]);
    }
    EXPECT_EQ(str(project.findFeatureFolder(String("other.x"))), src + "/other/x");  // not a library root
    // A name with a library root that the library does not hold falls back to the source
    // directory, as if VEXA_HOME were not set.
    EXPECT_EQ(str(project.findFeatureFolder(String("org.none"))), src + "/org/none");
    // "env" is a root of its own and is refused as the second component after "vexadk". The result
    // is the plain source path, and the error is looked for at the end of this test.
    EXPECT_EQ(str(project.findFeatureFolder(String("vexadk.env.z"))), src + "/vexadk/env/z");
    EXPECT_EQ(str(project.findFeatureFolder(String("a.b.c"))), src + "/a/b/c");
  }
  {
    // Only a folder the lookup itself found enterable is said to be.
    ScopedEnv env("VEXA_HOME", home.c_str());
    const std::pair<const char*, bool> cases[] = {
        {"a.b.c", true}, {"org.x", true}, {"s.x", false}, {"s.none", false}, {"org.none", false}, {"nowhere", false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.first);
      // Starts as the opposite of the expected value, so a lookup that forgets to set the flag
      // fails in the true cases and the false ones alike.
      bool entered = !c.second;
      project.findFeatureFolder(String(c.first), false, &entered);
      EXPECT_EQ(entered, c.second);
    }
  }
  std::string out = str(capture.out());
  EXPECT_NE(out.find("vexa : error: 'env' should not follow 'vexadk' in vexadk/env/z\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("using folder"), std::string::npos) << "info_ext goes to the log only";
}

TEST(Project, FeatureConstruction) {
  TestTree tree;
  tree.file("src/lib.equation", "X\n");
  tree.file("src/p.equation",
            "import lib\n"
            "MetaFeature\n"
            "L dynamiclink cfg\n"
            "Missing\n");
  tree.folder("src/lib/X");
  tree.folder("src/MetaFeature");
  tree.folder("src/L");
  Project project;
  // With linkdir a dynamically linked feature writes into a folder of its own below the output
  // directory. L shows this with "/L", while lib.X stays in the output directory itself.
  project.options.linkdir = true;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  // The import line stands for the one feature of lib.equation, so three entries and an import
  // give four features. The one whose folder is missing is counted too: that is reported but does
  // not stop the load.
  ASSERT_EQ(project.Count(), 4);
  const Feature& x = *project[0];
  // The name of the imported equation becomes the prefix, and the dots of the full name become
  // folders: "lib.X" lies in "src/lib/X".
  EXPECT_EQ(str(x.name), "lib.X");
  EXPECT_EQ(str(x.plainName), "X");
  EXPECT_EQ(str(x.prefix), "lib");
  EXPECT_EQ(str(x.folder), tree.path("src/lib/X"));
  EXPECT_EQ(str(x.outputFolder), str(project.outputDir));
  EXPECT_FALSE(x.meta);
  // An ordinary feature is its own single parent, entered under its full name. Derivatives can
  // thus be built by uniting the parent sets of the features combined.
  EXPECT_EQ(x.parents.Count(), 1);
  EXPECT_EQ(*x.parents.Find("lib.X"), &x);
  EXPECT_TRUE(project[1]->meta);
  EXPECT_EQ(str(project[1]->prefix), "");
  const Feature& l = *project[2];
  EXPECT_EQ(str(l.outputFolder), str(project.outputDir) + "/L");
  EXPECT_EQ(str(l.configName), "cfg");
  EXPECT_TRUE(project.dynamic);
  EXPECT_TRUE(contains(capture.out(), tree.path("src/p.equation") + "(4) : error: folder " +
                                          tree.path("src/Missing") + " for feature Missing does not exist\n"));
  // Neighbour links in project order.
  EXPECT_EQ(project[0]->previous, nullptr);
  EXPECT_EQ(project[0]->next, project[1]);
  EXPECT_EQ(project[3]->previous, project[2]);
  EXPECT_EQ(project[3]->next, nullptr);
}

TEST(Project, FolderScanSortsFiles) {
  TestTree tree;
  tree.file("src/p.equation", "A\nN\n");
  // The names cover pairs (x.h with x.cpp, z.h with z.c), a header without a partner (y.h),
  // extensions in upper case (k.H, logo.ICO) and names that belong in no list (n.acc, README).
  for (const char* f : {"x.h", "x.cpp", "y.h", "z.h", "z.c", "m.cs", "n.ah", "n.acc", "o.java", "q.jak",
                        "Makefile.mk", "notes.txt", "logo.ICO", "lib.dll", "sub.equation", "README", "k.H"})
    tree.file(std::string("src/A/") + f, "");
  // A folder with the name of a header must be neither taken as a source file nor searched:
  // inner.h may appear in no list.
  tree.folder("src/A/subfolder.h");
  tree.file("src/A/subfolder.h/inner.h", "");
  tree.file("src/N/.notransform", "");
  tree.file("src/N/a.h", "");
  tree.file("src/N/b.jak", "");

  Project project;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  const Feature& a = *project[0];
  EXPECT_FALSE(a.noTransform);
  // Expected lists, in the order of the folder listing.
  std::vector<std::string> sources, appended, copied, equations;
  // The order of a folder listing depends on the file system, so the expected lists are built from
  // the same listing instead of being written out in a fixed order.
  for (const String& name : listFolder(tree.path("src/A").c_str())) {
    std::string n = str(name);
    std::string p = tree.path("src/A/" + n);
    // A header without an implementation file beside it is a source to be composed. With one
    // beside it, as x.h has x.cpp, both are appended as plain text instead.
    if (n == "y.h" || n == "m.cs" || n == "n.ah" || n == "o.java" || n == "q.jak" || n == "k.H") sources.push_back(p);
    if (n == "x.h" || n == "x.cpp" || n == "z.h" || n == "z.c" || n == "Makefile.mk" || n == "notes.txt")
      appended.push_back(p);
    if (n == "logo.ICO" || n == "lib.dll") copied.push_back(p);
    if (n == "sub.equation") equations.push_back(p);
  }
  auto list = [](const Array<String>& a) {
    std::vector<std::string> v;
    for (const String& s : a) v.push_back(str(s));
    return v;
  };
  EXPECT_EQ(list(a.sourceFiles), sources);
  EXPECT_EQ(list(a.appendFiles), appended);
  EXPECT_EQ(list(a.copyFiles), copied);
  EXPECT_EQ(list(a.equationFiles), equations);

  const Feature& n = *project[1];
  // The marker file .notransform moves the lone header a.h from the sources to the files to
  // append, but b.jak stays a source.
  EXPECT_TRUE(n.noTransform);
  ASSERT_EQ(n.appendFiles.Count(), 1);
  EXPECT_EQ(str(n.appendFiles[0]), tree.path("src/N/a.h"));
  ASSERT_EQ(n.sourceFiles.Count(), 1);
  EXPECT_EQ(str(n.sourceFiles[0]), tree.path("src/N/b.jak"));
}

// Console origin of a report about a file: the path as given.
std::string origin(std::string path) {
  return path;
}

// Only regular files are read from a feature folder (links to them too):
// a FIFO would block the run, a device might never end. Others that the
// composition would use are skipped with a warning naming them; a file of
// no kind the composition uses is passed over in silence, as ever.
TEST(Project, FolderScanReadsOnlyRegularFiles) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  tree.file("src/A/y.h", "");
  ASSERT_EQ(mkfifo(tree.path("src/A/pipe.h").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(tree.path("src/A/p.link").c_str(), 0600), 0);
  // A FIFO as well, but with an extension the composition does not use, so no warning for it is
  // expected below.
  ASSERT_EQ(mkfifo(tree.path("src/A/unused.sock").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", tree.path("src/A/zero.cpp").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree.path("src/A/dangling.txt").c_str()), 0);
  // A link is judged by what it leads to: this one ends at the regular file y.h and is taken,
  // while zero.cpp ends at a device and is skipped.
  ASSERT_EQ(symlink("y.h", tree.path("src/A/link.h").c_str()), 0);
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  const Feature& a = *project[0];
  std::vector<std::string> sources;
  for (const String& f : a.sourceFiles) sources.push_back(str(f));
  std::vector<std::string> expected;
  std::vector<std::string> warnings;
  const std::string warned[][2] = {
      {"pipe.h", "not a regular file but a FIFO; skipped"},
      {"p.link", "not a regular file but a FIFO; skipped"},
      {"zero.cpp", "not a regular file but a character device; skipped"},
      {"dangling.txt", "cannot read the status of the file: No such file or directory; skipped"},
  };
  // Sources and warnings are expected in the order of the listing. The warnings are joined into
  // one text and compared with the whole console output, so an extra message fails the test as
  // much as a missing one.
  for (const String& name : listFolder(tree.path("src/A").c_str())) {
    std::string n = str(name);
    if (n == "y.h" || n == "link.h") expected.push_back(tree.path("src/A/" + n));
    for (const auto& w : warned)
      if (n == w[0]) warnings.push_back(origin(tree.path("src/A/" + n)) + " : warning: " + w[1] + "\n");
  }
  EXPECT_EQ(sources, expected);
  EXPECT_TRUE(a.appendFiles.IsEmpty());
  std::string all;
  for (const std::string& w : warnings) all += w;
  EXPECT_EQ(str(capture.out()), all);
}

// A feature folder that is there but cannot be used is an error saying
// why, not "does not exist", at the feature's line. A file to
// append or copy that cannot be read is an error too, and is left out.
TEST(Project, UnusableFeatureFoldersAndFilesAreErrors) {
  TestTree tree;
  tree.file("src/p.equation", "Loop\nMissing\nClosed\nUnlisted\nE\n");
  // The link names itself, so resolving it fails with the system's error for too many links, not
  // with "no such file".
  ASSERT_EQ(symlink("Loop", tree.path("src/Loop").c_str()), 0);
  tree.folder("src/Closed");
  tree.folder("src/Unlisted");
  tree.file("src/E/notes.txt", "text");
  tree.file("src/E/logo.ico", "icon");
  bool bound = geteuid() != 0;  // permissions do not bind the superuser
  if (bound) {
    ASSERT_EQ(chmod(tree.path("src/Closed").c_str(), 0), 0);
    // Mode 0300 allows entering the folder but not reading its list. The lookup therefore succeeds
    // and the later scan fails, which gives a different message from that for Closed.
    ASSERT_EQ(chmod(tree.path("src/Unlisted").c_str(), 0300), 0);
    ASSERT_EQ(chmod(tree.path("src/E/notes.txt").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree.path("src/E/logo.ico").c_str(), 0), 0);
  }
  Project project;
  ConsoleCapture capture;
  // The result is not checked, as this test is about the messages and about what is left out of
  // the lists.
  project.loadEquation(String(tree.path("src/p").c_str()));
  std::string out = str(capture.out());
  // Each: the start of the line, the folder or file, the rest of it.
  auto expectLines = [&](std::initializer_list<std::array<std::string, 3>> lines) {
    for (const auto& line : lines)
      EXPECT_TRUE(contains(capture.out(), line[0] + tree.path(line[1]) + line[2])) << out;
  };
  expectLines({
      {"p.equation(1) : error: folder ", "src/Loop", " for feature Loop is a loop of symbolic links\n"},
      {"p.equation(2) : error: folder ", "src/Missing", " for feature Missing does not exist\n"},
  });
  EXPECT_EQ(out.find("Loop does not exist"), std::string::npos) << out;
  if (bound) {
    expectLines({
        {"p.equation(3) : error: folder ", "src/Closed", " for feature Closed cannot be entered: Permission denied\n"},
        {"p.equation(4) : error: cannot list folder ", "src/Unlisted", " of feature Unlisted: Permission denied\n"},
    });
    for (const char* f : {"notes.txt", "logo.ico"})
      EXPECT_TRUE(contains(capture.out(), origin(tree.path(std::string("src/E/") + f)) +
                                              " : error: cannot read the file: Permission denied\n"))
          << out;
    EXPECT_TRUE(project[4]->appendFiles.IsEmpty());
    EXPECT_TRUE(project[4]->copyFiles.IsEmpty());
    // Gives the permissions back while the tree still exists, so that the folders can be entered
    // and listed again by whatever walks the tree afterwards.
    chmod(tree.path("src/Closed").c_str(), 0700);
    chmod(tree.path("src/Unlisted").c_str(), 0700);
  } else {
    // The superuser can read both files despite their modes, so here they must be in the lists.
    EXPECT_EQ(project[4]->appendFiles.Count(), 1);
    EXPECT_EQ(project[4]->copyFiles.Count(), 1);
  }
}

TEST(Project, BindingUnits) {
  TestTree tree;
  // None of these features has a folder. The errors about that go into the capture and do not
  // matter, as binding units come from the entries alone.
  tree.file("src/p.equation",
            "A\nB\nC\n"
            "D dynamicload\n"
            "N1 bindingunit net\n"
            "MetaX\n"
            "N2 bindingunit net\n"
            "L dynamiclink\n"
            "E bindingunit a.b\n");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  ASSERT_EQ(project.Count(), 9);
  // An entry without an option of its own belongs to "base". A dynamic one without a unit name
  // gets a unit named after itself, and N1 and N2 share "net" although MetaX of the base unit
  // stands between them.
  const char* units[] = {"base", "base", "base", "D", "net", "base", "net", "L", "a.b"};
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(str(project[i]->bindingUnitName()), units[i]) << i;

  BindingUnit* base = project.bindingUnitOf(project[1]);
  EXPECT_EQ(project.bindingUnitOf(project[0]), base);
  // Asked for through the second feature, the unit still names the first one in composition order.
  EXPECT_EQ(base->firstFeature, project[0]);
  EXPECT_EQ(base->precedingUnit(), nullptr);
  BindingUnit* net = project.bindingUnitOf(project[6]);
  EXPECT_EQ(project.bindingUnitOf(project[4]), net);
  EXPECT_EQ(net->firstFeature, project[4]);
  EXPECT_EQ(str(net->equationName), "p");
  EXPECT_FALSE(net->dynamicLink);
  // The unit before another is found from the first feature of the later one: "net" starts at N1,
  // and the feature before N1 is D.
  EXPECT_EQ(net->precedingUnit(), project.bindingUnitOf(project[3]));  // D
  BindingUnit* link = project.bindingUnitOf(project[7]);
  EXPECT_TRUE(link->dynamicLink);
  // The feature right before L is N2, of the unit net.
  EXPECT_EQ(link->precedingUnit(), net);
  BindingUnit* ab = project.bindingUnitOf(project[8]);
  // The dot cannot stand in an identifier of the generated code, so "a.b" becomes "a_b".
  EXPECT_EQ(str(ab->identifier), "a_b");
  EXPECT_EQ(project.firstFeatureOf(ab), project[8]);
  // The nine features use five different units: base, D, net, L and a.b. Asking again for a unit
  // already made adds no second record.
  EXPECT_EQ(project.bindingUnits.Count(), 5);
}

TEST(Project, PrecedingUnitPassesOverMetaFeatures) {
  TestTree tree;
  tree.file("src/p.equation", "A\nD dynamicload\nMetaLevelProgram.MOP.Info\nE dynamicload\n");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  BindingUnit* e = project.bindingUnitOf(project[3]);
  // The feature directly before E is the meta feature, but the search goes on to D. Taking the
  // nearest neighbour without looking at its kind would give the wrong unit.
  EXPECT_EQ(e->precedingUnit(), project.bindingUnitOf(project[1]));
  // E's own entry says nothing about this; the flag comes from the Info entry that stands in the
  // equation.
  EXPECT_TRUE(e->mopInfo);
}

TEST(Project, DerivativeFromALinkFile) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\nC\n");
  tree.folder("src/B");
  tree.folder("src/C");
  tree.folder("src/AB");
  tree.file("src/AB/Shared.h", "");
  // The text of a link file is a path seen from the folder the file lies in: "../AB" from src/A
  // gives src/AB. Its name without the extension says which feature A is combined with.
  tree.file("src/A/B.link", "../AB");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  // The derivative follows B, the later of its parents, and not the end of the list, so C still
  // comes after it.
  EXPECT_EQ(names(project), (std::vector<std::string>{"A", "B", "A/B", "C"}));
  Feature* ab = project[2];
  EXPECT_TRUE(ab->derivative);
  EXPECT_TRUE(ab->entry->derived);
  EXPECT_EQ(str(ab->plainName), "A/B");
  EXPECT_EQ(str(ab->folder), tree.path("src/AB"));
  EXPECT_EQ(ab->parents.Count(), 2);
  EXPECT_TRUE(ab->parents.Contains("A"));
  EXPECT_TRUE(ab->parents.Contains("B"));
  // Putting a feature in the middle must mend the links on both sides: B to A/B and A/B to C, in
  // both directions.
  EXPECT_EQ(project[1]->next, ab);
  EXPECT_EQ(ab->previous, project[1]);
  EXPECT_EQ(ab->next, project[3]);
  EXPECT_EQ(project[3]->previous, ab);
  EXPECT_EQ(str(ab->bindingUnitName()), "base");
  // The derivative's folder was scanned too.
  ASSERT_EQ(ab->sourceFiles.Count(), 1);
  // The derived entry stands after B in the equation.
  ASSERT_EQ(project.equation.entries.Count(), 4);
  EXPECT_EQ(project.equation.entries[2], ab->entry);
  // The shortcut beside the link file was made.
  EXPECT_TRUE(tree.exists("src/A/B.lnk"));
  EXPECT_EQ(capture.out().Length(), 0u) << capture.out().Text();
}

TEST(Project, DerivativeOfTwoDynamicFeatures) {
  TestTree tree;
  tree.file("src/p.equation", "D1 dynamiclink\nD2 dynamicload\nS\n");
  tree.folder("src/D2");
  tree.folder("src/S");
  tree.folder("src/both");
  // Here the shortcut is given and the link file is missing, the reverse of the case above; the
  // last check of this test expects the link file to have been made beside it.
  tree.shortcut("src/D1/D2.lnk", tree.path("src/both"));
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(names(project), (std::vector<std::string>{"D1", "D2", "D1/D2", "S"}));
  const EquationEntry& e = *project[2]->entry;
  // The parents belong to two different units, so their derivative fits neither and gets a new
  // unit named after both, with a warning. It counts as dynamically linked although just one
  // parent, D1, is.
  EXPECT_EQ(str(e.bindingUnit), "D1.D2");
  EXPECT_TRUE(e.dynamicLink);
  EXPECT_TRUE(e.dynamic);
  EXPECT_FALSE(e.composeStatic);
  EXPECT_TRUE(contains(capture.out(), "vexa : warning: creating new binding unit: D1.D2\n"));
  EXPECT_TRUE(tree.exists("src/D1/D2.link"));
}

TEST(Project, DerivativeOfStaticAndDynamicIsMadeWithAnError) {
  TestTree tree;
  // The first line is a setting and makes no feature. It makes S static, which conflicts with the
  // dynamically loaded D.
  tree.file("src/p.equation", "compose static\nS\nD dynamicload\n");
  tree.folder("src/D");
  tree.folder("src/SD");
  tree.file("src/S/D.link", "../SD");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(names(project), (std::vector<std::string>{"S", "D", "S/D"}));
  EXPECT_TRUE(contains(capture.out(), "vexa : error: cannot compose derivatives of static and non-static modules: D\n"));
  // In spite of the error the derivative is made, and it takes the dynamic side of its parents, so
  // the checks that follow still have a complete feature to work with.
  EXPECT_TRUE(project[2]->entry->dynamic);
  EXPECT_FALSE(project[2]->entry->composeStatic);
}

TEST(Project, DerivativesOfImportedFeaturesKeepThePrefix) {
  TestTree tree;
  tree.file("src/p.equation", "import lib\nOwn\n");
  tree.file("src/lib.equation", "A\nB\n");
  tree.folder("src/lib/B");
  tree.folder("src/Own");
  tree.folder("src/AB");
  // The link is named plain "B" but must find "lib.B", as the feature whose folder holds it has
  // the prefix "lib". The path goes up two levels because the folder of lib.A is one deeper than
  // that of an ordinary feature.
  tree.file("src/lib/A/B.link", "../../AB");
  tree.file("src/lib/A/Unknown.link", "../../AB");  // names no feature: ignored
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  // The full name joins the full names of the parents, each with its prefix, while plainName and
  // prefix keep the two parts separate.
  EXPECT_EQ(names(project), (std::vector<std::string>{"lib.A", "lib.B", "lib.A/lib.B", "Own"}));
  EXPECT_EQ(str(project[2]->plainName), "A/B");
  EXPECT_EQ(str(project[2]->prefix), "lib");
}

TEST(Project, SecondLinkForTheSameCombinationMakesNoSecondDerivative) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\n");
  tree.folder("src/AB");
  // The two links describe one combination from both sides. It is identified by the set of its
  // parents and not by their order, so the second link finds it existing and adds nothing.
  tree.file("src/A/B.link", "../AB");
  tree.file("src/B/A.link", "../AB");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_EQ(names(project), (std::vector<std::string>{"A", "B", "A/B"}));
}

TEST(Project, ComposedClassesInEquationOrder) {
  TestTree tree;
  tree.file("src/p.equation", "A\nB\nC\n");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  // Register one module of class Shape per feature, and one Point in B.
  Module* shapes[3];
  for (int32_t i = 0; i < 3; ++i) {
    // The modules are made by hand in place of a parse, in equation order; the order of
    // registering is what the chain checked below rests on.
    shapes[i] = new Module(nullptr, project[i]);
    shapes[i]->className = "Shape";
    project[i]->modules.Append(shapes[i]);
    project.registerModule(shapes[i]);
  }
  Module* point = new Module(nullptr, project[1]);
  point->className = "Point";
  project[1]->modules.Append(point);
  project.registerModule(point);

  EXPECT_EQ(project.classes.Count(), 2);
  ComposedClass* shape = *project.classes.Find("Shape");
  EXPECT_EQ(str(shape->name), "Shape");
  ASSERT_EQ(shape->modules.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shape->modules[i], shapes[i]);
    EXPECT_EQ(shapes[i]->composedClass, shape);
    // Each module points to the one of the same class in an earlier feature: C's Shape to B's, B's
    // to A's, and A's to none.
    EXPECT_EQ(shapes[i]->previous, i > 0 ? shapes[i - 1] : nullptr);
  }
  EXPECT_EQ(shape->modules.Last(), shapes[2]);
  // The chain runs within one class. B also has a Shape module, but Point is not linked to it.
  EXPECT_EQ(point->previous, nullptr);
}

}  // namespace
}  // namespace vexa

namespace vexa {
namespace {

TEST(Project, ComposedClassesOutputPathsFromTheirFirstFeature) {
  // With linkdir, the dynamically linked feature D writes into a folder of
  // its binding unit, made when its first class is registered.
  TestTree tree;
  tree.file("src/p.equation", "A\nD dynamiclink\n");
  tree.folder("src/A");
  tree.folder("src/D");
  Project project;
  project.options.linkdir = true;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  std::string out = tree.path("src/.output.p");
  EXPECT_FALSE(tree.exists("src/.output.p/D"));
  // Each case gives a class, the index of the feature that brings its module and the expected
  // folder below the output directory. Shape is met first in A, so the module from D does not move
  // it; Net is met first in D and goes to "/D/".
  const char* cases[][3] = {{"Shape", "0", "/"}, {"Shape", "1", "/"}, {"Net", "1", "/D/"}};
  for (auto& c : cases) {
    Module* module = new Module(nullptr, project[c[1][0] - '0']);
    module->className = c[0];
    project[c[1][0] - '0']->modules.Append(module);
    ComposedClass* composed = project.registerModule(module);
    EXPECT_EQ(str(composed->record.outputFolder), out + c[2]) << c[0];
    EXPECT_EQ(str(composed->record.basePath), out + c[2] + c[0]);
  }
  EXPECT_TRUE(folderExists((out + "/D").c_str()));
}

TEST(Project, OpenOutputFileOncePerName) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  tree.folder("src/A");
  Project project;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  // Written after the load, which made the folder, and before the file is opened, so the test can
  // see what becomes of contents from an earlier run.
  tree.file("src/.output.p/Makefile.mk", "old contents");
  AppendedFile* file = project.openOutputFile(String("Makefile.mk"));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->isOpen());
  EXPECT_EQ(project.openOutputFile(String("Makefile.mk")), file);
  EXPECT_EQ(project.outputFiles.Count(), 1);
  EXPECT_EQ(str(file->path()), tree.path("src/.output.p/Makefile.mk"));
  EXPECT_TRUE(file->append("new", 3));
  file->close();
  struct stat status;
  ASSERT_EQ(stat(file->path().Text(), &status), 0);
  EXPECT_EQ(status.st_size, 3);  // replaced whole when closed
  AppendedFile* fresh = project.openOutputFile(String("fresh.txt"));
  EXPECT_NE(stat(fresh->path().Text(), &status), 0);  // nothing before it is written
  fresh->close();
  ASSERT_EQ(stat(fresh->path().Text(), &status), 0);
  // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
  // of 022, for example, the file must have mode 0644.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask);  // as any new file

  // Pointing the project at a folder that does not exist makes the write fail. Opening and
  // appending still give no error, as the file is first made on closing; so the result of close is
  // the one that tells whether the text was written.
  project.outputDir = tree.path("gone").c_str();
  ConsoleCapture capture;
  AppendedFile* missing = project.openOutputFile(String("x.txt"));
  missing->append("x", 1);
  EXPECT_FALSE(missing->close());
  std::string origin = tree.path("gone/x.txt");
  EXPECT_EQ(str(capture.out()), origin + " : error: could not write file: No such file or directory\n");
}

// Appends each file whole to the output file of its name, as the build
// output would for equation files (which take no marker).
// Appends every feature's equation files as they are, one output file per
// name, as the driver does before the composed equations are imported.
void appendPlainly(Project& project) {
  // Features are taken in composition order, so the texts of files with the same name follow each
  // other in that order: A's "X" and "Y" before B's "Z" in sub.equation.
  for (Feature* feature : project)
    for (const String& path : feature->equationFiles) {
      String text;
      readWholeFile(path.Text(), text);
      // The part after the last slash names the output file, which is what brings sub.equation of
      // A and of B together in one file.
      std::string name = str(path).substr(str(path).rfind('/') + 1);
      project.openOutputFile(String(name.c_str()))->append(text);
    }
}

// The order matters: the import works on the output files opened so far, and without the appending
// there would be none.
bool composeEquations(Project& project) {
  appendPlainly(project);
  return project.importComposedEquations();
}

std::vector<std::string> entryNames(const Equation& equation) {
  std::vector<std::string> result;
  for (const EquationEntry* e : equation.entries) result.push_back(str(e->name));
  return result;
}

// Features A and B bring equation files; a folder "sub" exists, none
// named "other".
struct EquationTree {
  EquationTree() {
    tree.file("src/p.equation", "A\nB\n");
    tree.file("src/A/sub.equation", "X\nY\n");
    tree.file("src/A/other.equation", "W\n");
    tree.file("src/B/sub.equation", "Z\n");
    tree.file("src/A/B.link", "../AB");  // the derivative A/B
    tree.folder("src/AB");
    // The entries of sub.equation get the prefix "sub" because a folder of that name exists, so X,
    // Y and Z have their folders below src/sub. W comes from other.equation, for which there is no
    // such folder, and lies directly in src.
    for (const char* f : {"X", "Y", "Z"}) tree.folder(std::string("src/sub/") + f);
    tree.folder("src/W");
  }
  TestTree tree;
};

TEST(Project, ComposeEquationsImportsTheComposedFilesAtTheFront) {
  EquationTree t;
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(t.tree.path("src/p").c_str())));
  EXPECT_EQ(names(project), (std::vector<std::string>{"A", "B", "A/B"}));
  ASSERT_TRUE(composeEquations(project));
  std::string out = t.tree.path("src/.output.p/");
  String text;
  ASSERT_TRUE(readWholeFile((out + "sub.equation").c_str(), text));
  EXPECT_EQ(str(text), "X\nY\nZ\n");
  ASSERT_TRUE(readWholeFile((out + "other.equation").c_str(), text));
  EXPECT_EQ(str(text), "W\n");
  // other.equation (bucket 15) is imported before sub.equation (bucket
  // 24), each at the front; no folder "other" exists, so W stays as it is.
  // The derivative is removed and made again by the new folder scan.
  EXPECT_EQ(entryNames(project.equation), (std::vector<std::string>{"sub.X", "sub.Y", "sub.Z", "W", "A", "B", "A/B"}));
  EXPECT_EQ(names(project), (std::vector<std::string>{"sub.X", "sub.Y", "sub.Z", "W", "A", "B", "A/B"}));
  EXPECT_EQ(str(project[0]->folder), t.tree.path("src/sub/X"));
  EXPECT_EQ(str(project[0]->prefix), "sub");
  // The files must be closed before they are imported, as their text reaches the disk on closing;
  // afterwards the project has forgotten them.
  EXPECT_EQ(project.outputFiles.Count(), 0);
  ASSERT_EQ(project.composedEquationFiles.Count(), 2);
  EXPECT_EQ(str(project.composedEquationFiles[0]), out + "other.equation");
  // The composed files lie in the output directory but are no inputs of
  // the user: the output check does not object to them.
  EXPECT_STREQ(project.outputConflict().Text(), "");
}

TEST(Project, ComposeEquationsWithEqonlyOnlyWritesTheFiles) {
  EquationTree t;
  Project project;
  project.options.eqonly = true;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(t.tree.path("src/p").c_str())));
  std::string sub = t.tree.path("src/.output.p/sub.equation");
  // The same text as the previous run: the file keeps its time.
  t.tree.file("src/.output.p/sub.equation", "X\nY\nZ\n");
  // An old time set by hand shows whether the file is written again: any new write would give it
  // the present time.
  ASSERT_TRUE(setWriteTime(sub.c_str(), FileTime(1000)));
  ASSERT_TRUE(composeEquations(project));
  // With eqonly the equation keeps its entries and the features are not resolved again, yet the
  // output files are still closed, which is what writes them.
  EXPECT_EQ(entryNames(project.equation), (std::vector<std::string>{"A", "B", "A/B"}));
  EXPECT_EQ(project.outputFiles.Count(), 0);
  FileInfo info;
  ASSERT_TRUE(info.fill(sub.c_str()));
  EXPECT_EQ(info.modificationTime, FileTime(1000));
  EXPECT_EQ(str(capture.out()), "");
}

TEST(Project, ComposeEquationsWithoutEquationFilesChangesNothing) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  tree.folder("src/A");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  Feature* before = project[0];
  ASSERT_TRUE(composeEquations(project));
  EXPECT_EQ(project[0], before);  // not resolved again
}

TEST(Project, AComposedEquationThatCannotBeImportedFailsTheLoad) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  // The file is well formed, but the equation it imports does not exist. The first load succeeds
  // because a feature's equation files are merely collected then; the import shows up when the
  // composed file is read.
  tree.file("src/A/bad.equation", "import missing\n");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  EXPECT_FALSE(composeEquations(project));
  // The error is reported at the composed file in the output directory, not at the feature's file
  // in src/A, since several features may have contributed to it.
  std::string origin = tree.path("src/.output.p/bad.equation");
  EXPECT_NE(str(capture.out()).find(origin + " : error: cannot import composed equation\n"), std::string::npos)
      << capture.out().Text();
}

}  // namespace
}  // namespace vexa
