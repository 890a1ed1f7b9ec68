// Tests of equation files: names, lines, feature lines, imports and cycles.
#include "project/equation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "project/test_tree.h"

namespace vexa {
namespace {

// One feature line and the entry expected from it. `name` is compared with both name and
// plainName, which differ only after an import has added a prefix; unitName is what
// bindingUnitName() must return.
struct EntryCase {
  const char* line;
  const char* name;
  const char* bindingUnit;
  const char* configName;
  bool dynamic;
  bool dynamicLink;
  const char* unitName;
};

// Calls the line reader directly, without the checks that Equation::readText makes afterwards.
// That is why a bare "bindingunit" gives an entry here, with the word as its configName, while
// loading the same line from a file fails.
TEST(EquationEntry, FeatureLines) {
  // In "a bindingunit ;net" the token ";net" ends the line before the modifiers are looked at, so
  // "bindingunit" is the last token, finds no unit and falls through to the spare words. The entry
  // stays static and its unit is "base".
  const EntryCase cases[] = {
      {"org/x/y // a comment", "org.x.y", "", "", false, false, "base"},
      {"a dynamiclink", "a", "", "", true, true, "a"},
      {"a.b dynamicload", "a.b", "", "", true, false, "a.b"},
      {"a bindingunit net", "a", "net", "", true, false, "net"},
      {"a bindingunit x/y cfg", "a", "x.y", "cfg", true, false, "x.y"},
      {"a bindingunit", "a", "", "bindingunit", false, false, "base"},
      {"a bindingunit ;net", "a", "", "bindingunit", false, false, "base"},
      {"a\tCfg\tother #more", "a", "", "Cfg", false, false, "base"},
      {"a cfg dynamicload", "a", "", "cfg", true, false, "a"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.line);
    EquationEntry* e = EquationEntry::parse(c.line, static_cast<uint32_t>(strlen(c.line)));
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name.Text(), c.name);
    EXPECT_STREQ(e->plainName.Text(), c.name);
    EXPECT_STREQ(e->bindingUnit.Text(), c.bindingUnit);
    EXPECT_STREQ(e->configName.Text(), c.configName);
    EXPECT_EQ(e->dynamic, c.dynamic);
    EXPECT_EQ(e->dynamicLink, c.dynamicLink);
    // The reader knows nothing of sections: composeStatic is set by readText, after the entry has
    // been made.
    EXPECT_FALSE(e->composeStatic);
    EXPECT_STREQ(e->bindingUnitName().Text(), c.unitName);
    delete e;
  }
}

TEST(Equation, LinesCommentsAndSections) {
  Equation eq;
  String text(
      "# comment\r\n"
      "; another\r\n"
      "// and another\r\n"
      "   \t  \r\n"
      "\r\n"
      "  A  \r\n"
      "MetaLevelProgram.MOP.Info\r\n"
      "compose static\r\n"
      "B\r\n"
      "C dynamicload\r\n"
      "MetaLevelProgram/MOP/RuntimeAdapt");
  // No file is opened: the second argument serves to resolve imports, and this text has none.
  ASSERT_TRUE(eq.readText(text, String("x.equation")));
  // Of the eleven lines, three comments and two blank ones are dropped. "compose static" is kept
  // as a line but makes no entry, so from there on the indexes differ: B is lines[3] but
  // entries[2].
  ASSERT_EQ(eq.lines.Count(), 6);
  EXPECT_STREQ(eq.lines[0].Text(), "A");
  EXPECT_STREQ(eq.lines[2].Text(), "compose static");
  // Kept lines hold the text as written. The change of "/" to "." happens in the entry's name, and
  // it is what lets this line set runtimeAdapt below.
  EXPECT_STREQ(eq.lines[5].Text(), "MetaLevelProgram/MOP/RuntimeAdapt");
  ASSERT_EQ(eq.entries.Count(), 5);
  EXPECT_FALSE(eq.entries[0]->composeStatic);  // before the section
  EXPECT_TRUE(eq.entries[2]->composeStatic);   // B
  EXPECT_FALSE(eq.entries[3]->composeStatic);  // dynamic C stays non-static
  // Nothing closes a "compose static" section, so it runs to the end of the text, past the dynamic
  // C.
  EXPECT_TRUE(eq.entries[4]->composeStatic);
  EXPECT_TRUE(eq.mopInfo);
  EXPECT_TRUE(eq.runtimeAdapt);
  EXPECT_TRUE(eq.dynamic);
  EXPECT_TRUE(eq.contains("B"));
  // Look-up by name minds case, unlike the check of the file extension.
  EXPECT_FALSE(eq.contains("b"));
}

TEST(Equation, ConfigNamesAndDerivedEntries) {
  // Names in entry order; two entries with one name share one switch, so
  // the name comes once.
  for (const char* text : {"A one\nB\nC two\n", "A one\nB two\nC one\n"}) {
    SCOPED_TRACE(text);
    Equation eq;
    ASSERT_TRUE(eq.readText(String(text), String("x")));
    Array<String> names;
    eq.configNames(names);
    // In the first text B has no configuration name and adds nothing; in the second "one" occurs
    // twice and is listed at its first place.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_STREQ(names[0].Text(), "one");
    EXPECT_STREQ(names[1].Text(), "two");
  }

  Equation eq;
  ASSERT_TRUE(eq.readText(String("A one\nB\nC two\n"), String("x")));
  // The test doesn't delete this entry: insertAfter hands it to the equation, and removeDerived
  // deletes it.
  EquationEntry* derived = new EquationEntry();
  derived->name = "A/B";
  derived->derived = true;
  derived->dynamic = true;
  // entries[1] is B, so the new entry lands at index 2 and pushes C to index 3.
  eq.insertAfter(derived, eq.entries[1]);
  ASSERT_EQ(eq.entries.Count(), 4);
  EXPECT_EQ(eq.entries[2], derived);
  // None of the three features read is dynamic, so the flag can come only from insertAfter noting
  // the new entry.
  EXPECT_TRUE(eq.dynamic);
  // `derived` points to a deleted object after this call and must not be used any more.
  eq.removeDerived();
  ASSERT_EQ(eq.entries.Count(), 3);
  EXPECT_STREQ(eq.entries[2]->name.Text(), "C");
}

// A configuration name becomes part of a C++ name in the product; one that
// cannot fails the load with the file and line of its entry.
TEST(Equation, ConfigNameMustBeAnIdentifier) {
  TestTree tree;
  // One name for each way to fail: a dot, a leading digit, a character outside letters, digits and
  // "_", and a "/" that has become a dot by the time it is checked.
  const char* bad[] = {"x.y", "3d", "a-b", "x/y"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    // The comment and the blank line are dropped but still counted, which puts the Log line at 4
    // in the report, not at 2.
    std::string file = tree.file("p.equation", std::string("# product\nBase\n\nLog ") + name + "\n");
    Equation eq;
    ConsoleCapture capture;
    EXPECT_FALSE(eq.load(String(file.c_str())));
    std::string printedName = name;
    if (printedName == "x/y") printedName = "x.y";  // feature lines read "/" as "."
    std::string origin = file;
    EXPECT_EQ(origin + "(4) : error: configuration name '" + printedName + "' of feature Log is not a C++ identifier\n",
              capture.out().Text());
  }
  Equation good;
  // A leading "_" and digits after the first character are both allowed.
  EXPECT_TRUE(good.readText(String("A _x9\nB Log_2\n"), String("x")));
}

// A word of a feature line that is a modifier misspelt, or "bindingunit"
// without its unit, fails the load at its line; other words are the
// configuration name or ignored.
TEST(Equation, MisspeltModifiersFailTheLoadAtTheirLine) {
  TestTree tree;
  // In the second case "Cfg" comes first and resembles no modifier, so checkWords goes on to the
  // next word and reports that one. The comparison with the modifiers minds case, hence
  // "DynamicLink" is a spare word at all.
  const char* cases[][2] = {
      {"Color dynamiclod", "unknown modifier 'dynamiclod' of feature Color; did you mean dynamicload?"},
      {"Color Cfg DynamicLink", "unknown modifier 'DynamicLink' of feature Color; did you mean dynamiclink?"},
      {"Color bindingunti net", "unknown modifier 'bindingunti' of feature Color; did you mean bindingunit?"},
      {"Color bindingunit", "modifier bindingunit of feature Color needs the unit's name after it: bindingunit <name>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    std::string file = tree.file("p.equation", std::string("Base\n") + c[0] + "\n");
    Equation eq;
    ConsoleCapture capture;
    EXPECT_FALSE(eq.load(String(file.c_str())));
    EXPECT_EQ(file + "(2) : error: " + c[1] + "\n", capture.out().Text());
  }
  Equation good;
  // Here "dynamic" resembles the modifiers but is taken as the unit of C, so it isn't among the
  // spare words and isn't compared with them. "Logging" and "Dyn" are plain configuration names.
  EXPECT_TRUE(good.readText(String("A Logging\nB dynamicload Dyn\nC bindingunit dynamic\n"), String("x")));
}

struct NameCase {
  const char* given;     // relative to the tree
  const char* file;      // expected file part of path
  const char* name;
};

// Covers the file-name rules alone: setFileName reads no file, so none of the equation files named
// here is created.
TEST(Equation, FileNames) {
  TestTree tree;
  tree.folder("equations");
  // The word "equation" is searched for in the whole path, so the folder in "equations/x" is
  // enough to keep the extension off. "my.equations" holds the word too, but doesn't end in
  // ".equation", so its name isn't shortened.
  const NameCase cases[] = {
      {"myproduct", "myproduct.equation", "myproduct"},
      {"myproduct.equation", "myproduct.equation", "myproduct"},
      {"x.EQUATION", "x.EQUATION", "x"},
      {"equations/x", "equations/x", "x"},
      {"my.equations", "my.equations", "my.equations"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.given);
    Equation eq;
    // As the search covers the tree's root as well, "myproduct" gets its extension only while the
    // root's path doesn't hold "equation".
    eq.setFileName(String((tree.root() + "/" + c.given).c_str()));
    EXPECT_EQ(std::string(eq.path.Text()), tree.root() + "/" + c.file);
    EXPECT_STREQ(eq.name.Text(), c.name);
  }
}

TEST(Equation, LoadsRelativeToTheCurrentDirectory) {
  TestTree tree;
  tree.file("myproduct.equation", "A\n");
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(tree.root().c_str()), 0);
  Equation eq;
  // The result is kept and asserted further down, so that a failed load can't end the test before
  // the working directory is restored for the tests that follow.
  bool loaded = eq.load(String("myproduct"));
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_TRUE(loaded);
  // A name without a slash gets the folder ".", which must come out as the absolute path of the
  // current directory.
  EXPECT_EQ(std::string(eq.folder.Text()), tree.root());
  EXPECT_STREQ(eq.name.Text(), "myproduct");
  ASSERT_EQ(eq.entries.Count(), 1);
}

TEST(Equation, MissingFileFailsWithItsName) {
  TestTree tree;
  tree.folder("equations");
  ConsoleCapture capture;
  Equation eq;
  // The folder's name already holds "equation", so the path is reported without an added
  // ".equation".
  EXPECT_FALSE(eq.load(String(tree.path("equations/x").c_str())));
  std::string out(capture.out().Text());
  EXPECT_NE(out.find("error: cannot read equation file " + tree.path("equations/x")), std::string::npos) << out;
}

TEST(Equation, ImportsWithPrefixesAliasesAndNesting) {
  TestTree tree;
  // The same file comes in three times under different prefixes, "sub.", "s." and none, so no full
  // name repeats and the check for repeated features passes.
  tree.file("main.equation",
            "First\n"
            "import sub\n"
            "import sub as s\n"
            "import sub as .\n"
            "Last\n");
  tree.file("sub.equation",
            "X cfg\n"
            "import inner as in\n");
  tree.file("inner.equation", "Y dynamicload\n");
  Equation eq;
  ASSERT_TRUE(eq.load(String(tree.path("main").c_str())));
  // Columns: name, plainName, importPrefix. Y becomes "in.Y" when sub takes it over and "sub.in.Y"
  // when main does, its prefix growing from "in." to "sub.in.". The alias "." adds nothing, which
  // leaves "in.Y".
  const char* expected[][3] = {
      {"First", "First", ""},        {"sub.X", "X", "sub."},
      {"sub.in.Y", "Y", "sub.in."},  {"s.X", "X", "s."},
      {"s.in.Y", "Y", "s.in."},      {"X", "X", ""},
      {"in.Y", "Y", "in."},          {"Last", "Last", ""},
  };
  // First and Last, plus X and Y from each of three imports: 2 + 3 * 2 = 8. The loop below relies
  // on this count for its indexes.
  ASSERT_EQ(eq.entries.Count(), 8);
  for (int32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(eq.entries[i]->name.Text(), expected[i][0]);
    EXPECT_STREQ(eq.entries[i]->plainName.Text(), expected[i][1]);
    EXPECT_STREQ(eq.entries[i]->importPrefix.Text(), expected[i][2]);
  }
  EXPECT_STREQ(eq.entries[1]->configName.Text(), "cfg");
  EXPECT_TRUE(eq.dynamic);  // taken over from the nested import
  std::vector<std::string> files;
  for (const String& file : eq.importedFiles) files.push_back(file.Text());
  std::string sub = tree.path("sub.equation"), inner = tree.path("inner.equation");
  // A file is listed once per import that read it, not once in all, and is followed by the files
  // it imported itself.
  EXPECT_EQ(files, (std::vector<std::string>{sub, inner, sub, inner, sub, inner}));
}

TEST(Equation, ImportAtFrontKeepsImportedOrder) {
  TestTree tree;
  tree.file("sub.equation", "X\nY\n");
  Equation eq;
  ASSERT_TRUE(eq.readText(String("A\nB\n"), String("x")));
  // Called outside a load, so no chain and no statement line are set: the entries get no import
  // place and importedFiles stays empty. The first argument supplies just the folder in which
  // "sub" is looked up.
  ASSERT_TRUE(eq.import(String(tree.path("sub.equation").c_str()), String("sub"), true));
  ASSERT_EQ(eq.entries.Count(), 4);
  // The insert position moves on with each entry; inserting at 0 every time would put Y ahead of
  // X.
  EXPECT_STREQ(eq.entries[0]->name.Text(), "sub.X");
  EXPECT_STREQ(eq.entries[1]->name.Text(), "sub.Y");
  EXPECT_STREQ(eq.entries[2]->name.Text(), "A");
}

TEST(Equation, MissingImportFailsTheLoad) {
  TestTree tree;
  tree.file("main.equation", "A\nimport nothere\n");
  ConsoleCapture capture;
  Equation eq;
  EXPECT_FALSE(eq.load(String(tree.path("main").c_str())));
  // Reported at the import that names the file.
  EXPECT_EQ(tree.path("main.equation") + "(2) : error: cannot read equation file " + tree.path("nothere.equation") +
                "\n",
            capture.out().Text());
}

TEST(Equation, ImportCyclesFailNamingTheChain) {
  TestTree tree;
  tree.file("self.equation", "A\nimport self\n");
  tree.file("a.equation", "A\nimport b\n");
  // c lies in a subfolder and comes back through "../a". The cycle is found only if that path is
  // reduced to the same absolute path under which a.equation was first loaded.
  tree.file("b.equation", "B\nimport sub/c\n");
  tree.file("sub/c.equation", "C\nimport ../a\n");
  {
    ConsoleCapture capture;
    Equation eq;
    // The cycle is detected on the second load of the file, after its path is made absolute but
    // before its contents are read.
    EXPECT_FALSE(eq.load(String(tree.path("self").c_str())));
    std::string self = tree.path("self.equation");
    EXPECT_NE(std::string(capture.out().Text()).find("equation import cycle: " + self + " -> " + self),
              std::string::npos)
        << capture.out().Text();
  }
  {
    ConsoleCapture capture;
    Equation eq;
    EXPECT_FALSE(eq.load(String(tree.path("a").c_str())));
    // The links run from the innermost file outwards; the report turns them round, so it starts
    // with the file first loaded and ends with the repeated one.
    std::string chain = "equation import cycle: " + tree.path("a.equation") + " -> " + tree.path("b.equation") +
                        " -> " + tree.path("sub/c.equation") + " -> " + tree.path("a.equation");
    EXPECT_NE(std::string(capture.out().Text()).find(chain), std::string::npos) << capture.out().Text();
  }
}

// Equation files that are no regular files (a FIFO would block the read)
// fail the load with their kind named, whether loaded or imported.
TEST(Equation, EquationsThatAreNoRegularFilesFailTheLoad) {
  TestTree tree;
  tree.file("main.equation", "A\nimport pipe\n");
  ASSERT_EQ(mkfifo(tree.path("pipe.equation").c_str(), 0600), 0);
  // Reading this device would go on without end. The kind expected below is that of the link's
  // target, not of the link.
  ASSERT_EQ(symlink("/dev/zero", tree.path("zero.equation").c_str()), 0);
  tree.folder("dir.equation");
  // `loaded` is given to load, `named` is the file the report must name. They differ for main,
  // which is itself a regular file and fails through its import.
  const struct {
    const char* loaded;
    const char* named;
    const char* kind;
  } cases[] = {{"main", "pipe.equation", "a FIFO"}, {"pipe", "pipe.equation", "a FIFO"},
               {"zero", "zero.equation", "a character device"}, {"dir", "dir.equation", "a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loaded);
    ConsoleCapture capture;
    Equation eq;
    EXPECT_FALSE(eq.load(String(tree.path(c.loaded).c_str())));
    // These reports are made without a file and line, so "vexa" stands as their origin even when
    // the file was imported, unlike the report for a missing import.
    EXPECT_EQ(std::string("vexa : error: cannot read equation file ") + tree.path(c.named) +
                  ": not a regular file but " + c.kind + "\n",
              capture.out().Text());
  }
}

TEST(Equation, RepeatedImportWithoutCycleIsAllowed) {
  TestTree tree;
  // The cycle check looks at files still being loaded. The first load of lib has ended when the
  // second starts, and the aliases keep "a.L" and "b.L" apart.
  tree.file("main.equation", "import lib as a\nimport lib as b\n");
  tree.file("lib.equation", "L\n");
  Equation eq;
  ASSERT_TRUE(eq.load(String(tree.path("main").c_str())));
  ASSERT_EQ(eq.entries.Count(), 2);
  EXPECT_STREQ(eq.entries[1]->name.Text(), "b.L");
}


// The console origin of a report: the path and the line.
std::string origin(const std::string& path, int line) {
  std::string s = path;
  return s + "(" + std::to_string(line) + ")";
}

TEST(Equation, AFeatureListedTwiceFailsTheLoadNamingBothLines) {
  struct File {
    const char* name;
    const char* text;
  };
  struct Case {
    std::vector<File> files;  // the first is loaded
    // The report: file and line of its origin, then the text with {name}
    // standing for the path of name.equation.
    const char* originFile;
    int originLine;
    const char* text;
  } const cases[] = {
      {{{"main", "A\nB\n# a comment\n\nA dynamicload\n"}},
       "main", 5, "feature 'A' appears twice in the equation: at {main} line 1 and at {main} line 5"},
      {{{"main", "A\nimport lib as .\n"}, {"lib", "X\nA\n"}},
       "main", 2,
       "feature 'A' appears twice in the equation: at {main} line 1 and at {lib} line 2, imported at {main} line 2"},
      {{{"main", "import lib\n\nimport lib\n"}, {"lib", "L\n"}},
       "main", 3,
       "feature 'lib.L' appears twice in the equation: at {lib} line 1, imported at {main} line 1 and at {lib} "
       "line 1, imported at {main} line 3"},
      {{{"main", "import sub as .\nY\n"}, {"sub", "import inner as .\n"}, {"inner", "\nY\n"}},
       "main", 2,
       "feature 'Y' appears twice in the equation: at {inner} line 2, imported at {main} line 1 and at {main} "
       "line 2"},
  };
  for (const Case& c : cases) {
    // A new tree for each case, so that no lib or sub from an earlier case is left behind.
    TestTree tree;
    for (const File& f : c.files) tree.file(std::string(f.name) + ".equation", f.text);
    std::string text = c.text;
    for (const File& f : c.files) {
      std::string key = std::string("{") + f.name + "}";
      // Loops because a key can occur more than once, as {main} does in the first case.
      for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), tree.path(std::string(f.name) + ".equation"));
    }
    SCOPED_TRACE(text);
    ConsoleCapture capture;
    Equation eq;
    EXPECT_FALSE(eq.load(String(tree.path(c.files[0].name).c_str())));
    std::string expected = origin(tree.path(std::string(c.originFile) + ".equation"), c.originLine) +
                           " : error: " + text + "\n";
    // Comparing the whole output also proves that the repeat is reported exactly once, with no
    // further message from the load.
    EXPECT_EQ(std::string(capture.out().Text()), expected);
  }
}


// A binding unit names a folder (with -linkdir) and is part of file names
// of the output: a name that is a path, or climbs with "..", fails the load
// at its line, whether given with bindingunit or as a dynamic feature's
// own name.
TEST(Equation, BindingUnitNamesMustNotBePaths) {
  // `feature` is the name as reported, after "/" has become "."; backslashes stay as they are.
  struct Case {
    const char* line;
    const char* unit;     // as the report shows it
    const char* feature;
  } const cases[] = {
      {"Color dynamiclink bindingunit ..\\..\\escaped", "..\\..\\escaped", "Color"},
      {"Color bindingunit ..", "..", "Color"},
      {"Color dynamicload bindingunit net\\x", "net\\x", "Color"},
      {"Color bindingunit ../up", "...up", "Color"},  // feature lines read "/" as "."
      {"..\\x dynamicload", "..\\x", "..\\x"},
      {"a/../b dynamiclink", "a....b", "a....b"},
  };
  TestTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The case's line is the third: "Base" and a comment come before it.
    std::string file = tree.file("p.equation", std::string("Base\n# units\n") + c.line + "\n");
    Equation eq;
    ConsoleCapture capture;
    EXPECT_FALSE(eq.load(String(file.c_str())));
    EXPECT_EQ(origin(file, 3) + " : error: binding unit '" + c.unit + "' of feature " + c.feature +
                  " holds a path separator or '..'\n",
              capture.out().Text());
  }
  // A unit that makes no C++ name.
  const Case names[] = {
      {"Color bindingunit my-unit", "my-unit", "Color"},
      {"Color dynamicload bindingunit 2d", "2d", "Color"},
      {"Color bindingunit net.", "net.", "Color"},
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.line);
    std::string file = tree.file("p.equation", std::string("Base\n# units\n") + c.line + "\n");
    Equation eq;
    ConsoleCapture capture;
    EXPECT_FALSE(eq.load(String(file.c_str())));
    EXPECT_EQ(origin(file, 3) + " : error: binding unit '" + c.unit + "' of feature " + c.feature +
                  " is not a C++ name, which its layer classes are named after: use letters, digits and '_'\n",
              capture.out().Text());
  }
  {
    // Without a bindingunit the feature's own name is at fault, so the message also offers a unit
    // as the way out. The cases above name a unit and don't get that hint.
    std::string file = tree.file("p.equation", "Base\nmy-feature dynamicload\n");
    Equation eq;
    ConsoleCapture capture;
    EXPECT_FALSE(eq.load(String(file.c_str())));
    EXPECT_EQ(origin(file, 2) +
                  " : error: binding unit 'my-feature' of feature my-feature is not a C++ name, which its layer "
                  "classes are named after: use letters, digits and '_', or give the feature a unit with "
                  "bindingunit <name>\n",
              capture.out().Text());
  }
  // Dotted names, and a static feature whose name merely has "..", are
  // no paths of the output.
  Equation good;
  // "x/y.z" is read as "x.y.z" and passes part by part. "C..d" is static, so its unit name isn't
  // checked at all.
  EXPECT_TRUE(good.readText(String("A bindingunit x/y.z\nB.c dynamicload\nC..d\n"), String("x")));
}

// Imports nest at most 200 deep; a deeper chain (10 000 in a user's
// generated set of equations would overflow the stack) fails the load at
// the import that goes too far, naming the file the chain starts from.
TEST(Equation, ImportsNestAtMostTwoHundredDeep) {
  TestTree tree;
  // Writes e0 up to e(files - 1), each importing the next and the last importing none. The alias
  // "." adds no prefix, and the numbered features F0, F1 and so on keep the names distinct.
  auto chain = [&](int files) {
    for (int i = 0; i < files; ++i)
      tree.file("e" + std::to_string(i) + ".equation",
                "F" + std::to_string(i) + "\n" +
                    (i + 1 < files ? "import e" + std::to_string(i + 1) + " as .\n" : std::string()));
  };
  // e0 has depth 0, so the last import is made by e199 at depth 199, just below the limit. One
  // feature per file gives the 201 entries.
  chain(201);  // e0 imports e1 ... e200: 200 levels
  {
    Equation eq;
    ASSERT_TRUE(eq.load(String(tree.path("e0").c_str())));
    EXPECT_EQ(eq.entries.Count(), 201);
  }
  chain(10000);
  ConsoleCapture capture;
  Equation eq;
  EXPECT_FALSE(eq.load(String(tree.path("e0").c_str())));
  // e200 is loaded at depth 200, and its import is refused before e201 is looked at. The loads
  // around it return false without adding a message, so this one line is the whole output.
  EXPECT_EQ(origin(tree.path("e200.equation"), 2) +
                " : error: equation imports are nested deeper than 200 levels, starting at " +
                tree.path("e0.equation") + "\n",
            capture.out().Text());
}

// Line ends as editors write them: "\n", "\r\n" and a lone "\r" (old Mac
// files); a UTF-8 byte-order mark before the first line is no part of it.
TEST(Equation, LineEndsOfEveryKindAndAByteOrderMark) {
  // The literal is split after the mark because "A" is a hex digit and would otherwise be read as
  // part of the escape "\xBF".
  const char* texts[] = {"A\rB dynamicload\r# note\rC\r", "\xEF\xBB\xBF" "A\nB dynamicload\n# note\nC",
                         "\xEF\xBB\xBF" "A\r\nB dynamicload\r# note\nC\r\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Equation eq;
    ASSERT_TRUE(eq.readText(String(text), String("x")));
    ASSERT_EQ(eq.entries.Count(), 3);
    EXPECT_STREQ(eq.entries[0]->name.Text(), "A");
    EXPECT_STREQ(eq.entries[1]->name.Text(), "B");
    EXPECT_TRUE(eq.entries[1]->dynamic);
    // Were the lone "\r" no line end, it would stick to "dynamicload" and the modifier would be
    // read as a configuration name.
    EXPECT_TRUE(eq.entries[1]->configName.IsEmpty());
    EXPECT_STREQ(eq.entries[2]->name.Text(), "C");
    EXPECT_EQ(eq.entries[2]->line, 4);
  }
}

}  // namespace
}  // namespace vexa
