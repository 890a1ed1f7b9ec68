// Tests of the non-source files: markers, appending in feature order,
// skipped sources of composed classes, copies and their warnings.
#include "output/non_source_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "project/appended_file.h"
#include "project/composed_class.h"
#include "project/project.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

// Built from the length, not up to the first NUL, so binary content such as the six bytes of
// logo.ICO compares whole.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

// A failed read gives the text "<missing>", which keeps an absent file apart from an empty one and
// lets a test expect absence with a plain comparison.
std::string read(const std::string& path) {
  String text;
  if (!readWholeFile(path.c_str(), text)) return "<missing>";
  return str(text);
}

// The console origin of a path: the path as given.
std::string origin(std::string path) {
  return path;
}

// The extension is matched in lower case, but the path in the marker keeps its own case: "f/x.CC"
// is marked like a ".cc" file and still named "f/x.CC". For a ".mk" file with noline both prefixes
// appear, "# src: " first and then "//". In the path with a quote and a line feed, these become \"
// and \012, so the directive stays on one line and "#error" cannot start a line of its own.
TEST(AppendMarker, ByExtension) {
  struct Case {
    const char* path;
    bool noline;
    // The whole expected marker, with its leading and closing line feeds; empty for a type that
    // takes none.
    const char* marker;
  } cases[] = {
      {"f/x.c", false, "\n#line 1 \"f/x.c\"\n"},
      {"f/x.cpp", false, "\n#line 1 \"f/x.cpp\"\n"},
      {"f/x.CC", false, "\n#line 1 \"f/x.CC\"\n"},
      {"f/x.h", false, "\n#line 1 \"f/x.h\"\n"},
      {"f/x.hpp", false, "\n#line 1 \"f/x.hpp\"\n"},
      {"f/Makefile.mk", false, "\n# src: #line 1 \"f/Makefile.mk\"\n"},
      {"f/x.rc", false, "\n//#line 1 \"f/x.rc\"\n"},
      {"f/x.RC2", false, "\n//#line 1 \"f/x.RC2\"\n"},
      {"f/x.rcinc", false, "\n//#line 1 \"f/x.rcinc\"\n"},
      {"f/x.c", true, "\n//#line 1 \"f/x.c\"\n"},
      {"f/Makefile.mk", true, "\n# src: //#line 1 \"f/Makefile.mk\"\n"},
      {"f/x.rc", true, "\n//#line 1 \"f/x.rc\"\n"},
      {"c:\\f\\g\\x.c", false, "\n#line 1 \"c:/f/g/x.c\"\n"},
      {"f\"q\n#error x/x.c", false, "\n#line 1 \"f\\\"q\\012#error x/x.c\"\n"},
      {"f/index.html", false, ""},
      {"f/x.htm", false, ""},
      {"f/x.php", false, ""},
      {"f/notes.txt", true, ""},
      {"f/x.g", false, ""},
      {"f/x.hc", false, ""},
      {"f/x.i", false, ""},
      {"f/p.equation", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(str(appendMarker(String(c.path), c.noline)), c.marker);
  }
}

// A loaded project over features A and B in src, output in src/.output.p.
struct Fixture {
  // The tree must be complete before loadEquation, which scans the feature folders. The capture
  // ends with the constructor, so what loading prints does not mix with the output a test captures
  // later.
  explicit Fixture(bool noline = false) {
    tree.file("src/p.equation", "A\nB\n");
    tree.file("src/A/Makefile.mk", "all: a\n");
    tree.file("src/B/Makefile.mk", "b:\n\tcc b.c\n");
    tree.file("src/A/index.html", "<p>A</p>");
    tree.file("src/B/index.html", "<p>B</p>");
    tree.file("src/A/notes.txt", "a notes");
    tree.file("src/A/res.rc", "ICON 1");
    tree.file("src/A/main.c", "int main() {}\n");
    project.options.noline = noline;
    ConsoleCapture capture;
    loaded = project.loadEquation(String(tree.path("src/p").c_str()));
  }
  std::string out(const std::string& name) { return tree.path("src/.output.p/" + name); }
  // Features share output files by name, so closing waits until the last feature has added its
  // pieces: an output is written whole at its close, and the tests can read it only after that.
  void appendAll() {
    for (Feature* feature : project) copyAndAppendFiles(project, *feature);
    for (auto& entry : project.outputFiles) entry.value->close();
  }

  // Declared before the project, so it is destroyed after it.
  TestTree tree;
  Project project;
  bool loaded = false;
};

TEST(AppendFile, PiecesInFeatureOrderWithMarkers) {
  Fixture f;
  ASSERT_TRUE(f.loaded);
  std::string a = f.tree.path("src/A/");
  std::string b = f.tree.path("src/B/");
  ConsoleCapture capture;
  f.appendAll();
  // The line feed that opens B's marker follows the one that ends A's piece, hence the blank line
  // between them. A piece without a final line feed would still not run into the next directive.
  EXPECT_EQ(read(f.out("Makefile.mk")), "\n# src: #line 1 \"" + a + "Makefile.mk\"\nall: a\n" +
                                            "\n# src: #line 1 \"" + b + "Makefile.mk\"\nb:\n\tcc b.c\n");
  // No marker means no separator either: the two pieces join directly.
  EXPECT_EQ(read(f.out("index.html")), "<p>A</p><p>B</p>");
  EXPECT_EQ(read(f.out("notes.txt")), "a notes");
  EXPECT_EQ(read(f.out("res.rc")), "\n//#line 1 \"" + a + "res.rc\"\nICON 1");
  EXPECT_EQ(read(f.out("main.c")), "\n#line 1 \"" + a + "main.c\"\nint main() {}\n");
  // Seven pieces go into five outputs, because Makefile.mk and index.html each come from both A
  // and B.
  EXPECT_EQ(f.project.outputFiles.Count(), 5);
  // One line per piece, in feature order (A's files in listing order).
  std::string console = str(capture.out());
  for (const char* line : {"appending file A/Makefile.mk\n", "appending file A/index.html\n",
                           "appending file A/notes.txt\n", "appending file A/res.rc\n", "appending file A/main.c\n",
                           "appending file B/Makefile.mk\n", "appending file B/index.html\n"})
    EXPECT_NE(console.find(line), std::string::npos) << line;
  EXPECT_LT(console.find("appending file A/index.html"), console.find("appending file B/Makefile.mk"));
}

// The directive stays in the output behind "//", so the piece's origin can still be read there.
TEST(AppendFile, NolineCommentsOutTheDirective) {
  Fixture f(true);
  ASSERT_TRUE(f.loaded);
  ConsoleCapture capture;
  f.appendAll();
  EXPECT_EQ(read(f.out("main.c")), "\n//#line 1 \"" + f.tree.path("src/A/main.c") + "\"\nint main() {}\n");
}

// Composition is not run here. The class entry put in by hand is what the skip looks up, and it
// covers CShape.cpp as well as Shape.cpp.
TEST(AppendFile, SourcesOfComposedClassesAreSkippedAndTheirOutputKept) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  tree.file("src/A/Shape.cpp", "appended Shape");
  tree.file("src/A/CShape.cpp", "appended CShape");
  tree.file("src/A/Other.cpp", "other");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  project.classes.Slot("Shape") = new ComposedClass(String("Shape"));
  // What the composition wrote for Shape just before.
  std::string composed = tree.file("src/.output.p/Shape.cpp", "composed Shape");
  for (Feature* feature : project) copyAndAppendFiles(project, *feature);

  std::string console = str(capture.out());
  EXPECT_NE(console.find("skip append file Shape.cpp\n"), std::string::npos) << console;
  EXPECT_NE(console.find("skip append file CShape.cpp\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("appending file A/Shape.cpp"), std::string::npos);
  EXPECT_EQ(read(composed), "composed Shape");
  EXPECT_EQ(read(tree.path("src/.output.p/CShape.cpp")), "<missing>");
  // Counts the outputs that were opened. A skipped source must not be among them, since opening
  // empties the file and would lose the composed text.
  EXPECT_EQ(project.outputFiles.Count(), 1);  // Other.cpp only
  EXPECT_TRUE(project.outputFiles.Contains("Other.cpp"));
}

TEST(AppendFile, UnreadableAndUnwritable) {
  Fixture f;
  ASSERT_TRUE(f.loaded);
  std::string main = f.tree.path("src/A/main.c");
  ASSERT_TRUE(removeFile(main.c_str()));  // gone after the folder scan
  std::string before = f.tree.file("src/.output.p/main.c", "the last run's");
  ConsoleCapture capture;
  appendFile(f.project, *f.project[0], String(main.c_str()));
  EXPECT_NE(str(capture.out()).find(origin(main) + " : error: could not read from file: No such file or directory\n"),
            std::string::npos)
      << capture.out().Text();
  // The progress line is printed on the failure path too, after the error.
  EXPECT_NE(str(capture.out()).find("appending file A/main.c\n"), std::string::npos);
  // The failed read made appendFile give the output up, so close reports false and leaves the file
  // on disk alone.
  EXPECT_FALSE(f.project.outputFiles.Find("main.c")[0]->close());
  EXPECT_EQ(read(before), "the last run's");  // neither the marker nor a part of the pieces

  // An output file that cannot be written: an error with the system's
  // reason when it is written whole, at its close.
  f.project.outputDir = String(f.tree.path("no-such-folder").c_str());
  ConsoleCapture second;
  // No output for notes.txt is open yet, so this call opens one under the changed outputDir.
  // Reading the piece succeeds; the missing folder shows only at close.
  appendFile(f.project, *f.project[0], String(f.tree.path("src/A/notes.txt").c_str()));
  EXPECT_FALSE(f.project.outputFiles.Find("notes.txt")[0]->close());
  std::string console = str(second.out());
  EXPECT_NE(console.find(origin(f.tree.path("no-such-folder/notes.txt")) +
                         " : error: could not write file: No such file or directory\n"),
            std::string::npos)
      << console;
}

TEST(CopyFile, IntoTheFeaturesOutputFolder) {
  TestTree tree;
  tree.file("src/p.equation", "A\n");
  // The length is given because the content starts with a NUL, which would otherwise end the
  // string at once.
  tree.file("src/A/logo.ICO", std::string("\0\1icon", 6));
  tree.file("src/A/x.dll", "dll");
  Project project;
  ConsoleCapture capture;
  ASSERT_TRUE(project.loadEquation(String(tree.path("src/p").c_str())));
  ASSERT_EQ(project[0]->copyFiles.Count(), 2);
  tree.file("src/.output.p/x.dll", "older dll");
  copyAndAppendFiles(project, *project[0]);
  EXPECT_NE(str(capture.out()).find("copy file logo.ICO\n"), std::string::npos);
  EXPECT_NE(str(capture.out()).find("copy file x.dll\n"), std::string::npos);
  EXPECT_EQ(read(tree.path("src/.output.p/logo.ICO")), std::string("\0\1icon", 6));
  EXPECT_EQ(read(tree.path("src/.output.p/x.dll")), "dll");  // replaced
  // Copies go straight to their destination, not through the project's output files, so there is
  // nothing to close before reading them.
  EXPECT_EQ(project.outputFiles.Count(), 0);

  // The destination is built from the feature's own outputFolder, so that is what has to point to
  // a missing folder here, not the project's outputDir.
  project[0]->outputFolder = String(tree.path("missing").c_str());
  ConsoleCapture second;
  copyFile(*project[0], project[0]->copyFiles[0]);
  // The error names the source file, not the destination that could not be written.
  EXPECT_NE(str(second.out()).find(origin(str(project[0]->copyFiles[0])) + " : error: could not copy file: No such file or directory\n"),
            std::string::npos)
      << second.out().Text();
}

}  // namespace
}  // namespace vexa
