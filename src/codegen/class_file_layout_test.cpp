// Tests of the header and source layout of a class file. The modules are
// scanned from text and edited by hand the way the composition edits them
// (names changed, tokens inserted and removed), then printed.
#include "codegen/class_file_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codegen/codegen_test_support.h"
#include "codegen/include_sets.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"

namespace vexa {
namespace {

// The parser puts an empty anchor and a line break, neither with a source
// position, in front of every unit.
void addParserTokens(Unit& unit) {
  // Each prepend goes in front of the last, so the line break is added first and the empty anchor
  // ends up as the unit's first token.
  unit.tokens.prepend(new Token(kTokWhitespace, TokenKind::whitespace, "\n"));
  unit.tokens.prepend(new Token(kTokWhitespace, TokenKind::whitespace, ""));
}

// The token is unlinked and then destroyed, so no pointer to it may be kept. That is why
// composeShape edits the units before moduleOf stores token pointers in a layout.
void removeToken(Unit& unit, Token* t) {
  unit.tokens.remove(t);
  t->destroy();
}

// The class declaration of a unit: its `class` token, the first "{" after it
// and the "}" that balances it.
LayoutModule moduleOf(const Unit& unit, const char* feature, bool refinement,
                      int32_t languageKind = 1) {
  // The result keeps a default frame, so framed() is false and the layout takes its paths for a
  // class that stands alone. A unit without a `class` token leaves classFirst and both braces
  // null. The module points into the unit's token list, so the unit must outlive the layout.
  LayoutModule m;
  m.featureName = feature;
  m.languageKind = languageKind;
  m.unitFirst = unit.tokens.first();
  m.refinement = refinement;
  for (const Token* t = unit.tokens.first(); t; t = t->nextToken()) {
    if (t->id == kTokClass && !m.classFirst) m.classFirst = t;
    // Braces in front of the class are skipped, so they can't be taken for its body.
    if (!m.classFirst) continue;
    if (t->id == kTokLeftBrace && !m.bodyOpen) {
      m.bodyOpen = t;
      int depth = 0;
      for (const Token* u = t; u; u = u->nextToken()) {
        if (u->id == kTokLeftBrace) ++depth;
        // The depth drops only at a "}". In kShapeA the class brace gives 1 and draw's brace 2;
        // draw's "}" brings it back to 1 and the class's "}" to 0, which ends the search.
        if (u->id == kTokRightBrace && --depth == 0) {
          m.bodyClose = u;
          break;
        }
      }
      break;
    }
  }
  return m;
}

// Every class of this small product is written, with header extension h.
class ProductNames : public IncludeNames {
public:
  bool isKnownName(const String&) const override { return false; }
  bool findClass(const String& name, bool& written, String& extension) const override {
    // For other names the two output arguments stay untouched, so a caller may read them only
    // after a true result.
    if (name != "Shape" && name != "Color") return false;
    written = true;
    extension = "h";
    return true;
  }
};

// The command goes through the shell, which is what lets a test redirect the compiler's error
// output into a file. A zero status counts as success.
bool compiles(const std::string& command) { return std::system(command.c_str()) == 0; }

class ClassFileLayoutTest : public CodegenTest {
public:
  // These are the class names that gatherIncludes passes on for name collection. The map holds
  // plain pointers, so the destructor deletes the objects.
  ClassFileLayoutTest() {
    classes.Slot("Shape") = new ComposedClass(String("Shape"));
    classes.Slot("Color") = new ComposedClass(String("Color"));
  }
  ~ClassFileLayoutTest() override {
    for (auto& entry : classes) delete entry.value;
  }

  // Fills in all that a C++ layout needs except its modules and gathered sets. The writer options
  // are copied here, so a test must set writer.namespaceName before the call. The layout keeps a
  // pointer to the fixture's `names` and can't be used after the fixture is gone.
  ClassFileLayout layoutFor(const char* baseName) {
    ClassFileLayout layout;
    layout.baseName = baseName;
    String folder = root();
    // headerPathOf and sourcePathOf join folder and base name without a separator, so the folder
    // must end in a slash.
    folder += "/";
    layout.headerPath = headerPathOf(folder, String(baseName), String("h"));
    layout.sourcePath = sourcePathOf(folder, String(baseName), 1, String("h"));
    layout.sourceIncludes.Append(String(baseName));
    layout.includeNames = &names;
    layout.options = writer;
    return layout;
  }

  // The include sets of the layout's modules, as the preparation of a
  // class file gathers them.
  void gatherIncludes(ClassFileLayout& layout) {
    // One NameUses gathers the uses of all modules, and the layout's sets are filled once after
    // the loop.
    NameUses uses;
    for (const LayoutModule& m : layout.modules) {
      const Token* classLast = nullptr;
      if (m.bodyClose) {
        classLast = m.bodyClose;
        // Moves on from the closing brace to the ";" that ends the declaration, or to the unit's
        // last token when there is none. A module without a class keeps a null classLast.
        while (classLast->nextToken() && classLast->id != kTokSemicolon)
          classLast = classLast->nextToken();
      }
      collectNameUses(m.unitFirst, classLast, layout.baseName, classes, uses);
    }
    addNameUses(uses, layout.headerIncludes, layout.forwardDeclarations, layout.sourceIncludes);
  }

  HashMap<ComposedClass*> classes;
  ProductNames names;
};

// Feature A introduces Shape (with an include before the class); feature B
// refines draw(), calling the earlier definition through super.
const char* kShapeA =
    "#include \"Color.h\"\n"
    "class Shape {\n"
    "public:\n"
    "  Color color;\n"
    "  void draw() { }\n"
    "};\n";
const char* kShapeB =
    "refines class Shape {\n"
    "public:\n"
    "  void draw() { super::draw(); }\n"
    "};\n";

// What the composition does to the two modules: A's draw becomes the
// inline A_draw, B loses `refines` and its super call names A_draw.
void composeShape(Unit& a, Unit& b) {
  findToken(a, "draw")->text = DString("A_draw");
  // The token's text carries its own trailing blank, because no whitespace token is inserted
  // between it and `void`.
  findToken(a, "void")->insertBefore(new Token(kTokInline, TokenKind::keyword, "inline "));
  // The first single blank in B is the one after `refines`. With both removed, nothing with a
  // source position is left before `class`, so the heads print no text of B under its layer line.
  removeToken(b, findToken(b, " "));
  removeToken(b, findToken(b, "refines"));
  removeToken(b, findToken(b, "super"));
  removeToken(b, findToken(b, "::"));
  // The second "draw" is the call. The first is B's own definition, which keeps its name.
  findToken(b, "draw", 2)->text = DString("A_draw");
}

// The layout of the composed Shape of A's and B's texts.
ClassFileLayout composedShape(ClassFileLayoutTest& test, Unit& a, Unit& b) {
  // The parser tokens go in before moduleOf runs, so that unitFirst is the anchor, as it is for a
  // parsed unit.
  addParserTokens(a);
  addParserTokens(b);
  composeShape(a, b);
  ClassFileLayout layout = test.layoutFor("Shape");
  layout.modules.Append(moduleOf(a, "A", false));
  layout.modules.Append(moduleOf(b, "B", true));
  return layout;
}

TEST_F(ClassFileLayoutTest, RefinedShapeInANamespaceGivesOneHeader) {
  useDisk();  // the header is compiled
  writer.namespaceName = "Shapes";
  auto a = scanUnit("A/Shape.h", kShapeA);
  auto b = scanUnit("B/Shape.h", kShapeB);
  ClassFileLayout layout = composedShape(*this, *a, *b);
  gatherIncludes(layout);
  writeClassFile(layout);

  // A #line gives the line of the first token printed after it. The body of A starts with the line
  // break behind "{", so it is marked 2 like the class head. Color.h appears twice: once from A's
  // own text and once from the gathered header includes.
  EXPECT_EQ(
      "#ifndef Shape_h__included\n#define Shape_h__included\n\n"
      "//Layer A\n"
      "\n"
      "\n#line 1 \"A/Shape.h\"\n#include \"Color.h\"\n"
      "\n"
      "//Layer B\n"
      "#include \"Color.h\"\n"
      "namespace Shapes{\n"
      "\n#line 2 \"A/Shape.h\"\nclass Shape {"
      "\n//**** Layer A ****"
      "\n#line 2 \"A/Shape.h\"\n\npublic:\n  Color color;\n  inline void A_draw() { }\n"
      "\n//**** Layer B ****"
      "\n#line 1 \"B/Shape.h\"\n\npublic:\n  void draw() { A_draw(); }\n"
      "\n#line 6 \"A/Shape.h\"\n};"
      "\n\n} //end namespace Shapes\n"
      "\n#endif //Shape_h__included\n",
      fileText(layout.headerPath));
  EXPECT_EQ(1, layout.files.Count());
  EXPECT_FALSE(fileExists(path("Shape.cpp").Text()));

  // g++ takes the header, and an error in B's layer is reported at B's line.
  const char* color = "#pragma once\nclass Color {};\n";
  ASSERT_TRUE(writeWholeFile(path("Color.h").Text(), color, static_cast<uint32_t>(strlen(color))));
  String use = path("use.cpp");
  const char* main = "#include \"Shape.h\"\nint main() { Shapes::Shape s; s.draw(); }\n";
  ASSERT_TRUE(writeWholeFile(use.Text(), main, static_cast<uint32_t>(strlen(main))));
  std::string out = path("use.o").Text();
  EXPECT_TRUE(compiles("g++ -c -o " + out + " " + use.Text()));

  // The broken layout below writes to the same header path, so the files of the first run are
  // closed before it starts.
  GeneratedFile::closeAll();
  auto a2 = scanUnit("A/Shape.h", kShapeA);
  auto b2 = scanUnit("B/Shape.h",
                     "refines class Shape {\npublic:\n  void draw() {\n    missing(); super::draw(); }\n};\n");
  ClassFileLayout broken = composedShape(*this, *a2, *b2);
  writeClassFile(broken);
  std::string errors = path("errors.txt").Text();
  EXPECT_FALSE(compiles("g++ -c -o " + out + " " + use.Text() + " 2> " + errors));
  // missing() stands on the fourth line of B's text. The compiler can name that place only through
  // the #line directives in the generated header.
  EXPECT_NE(std::string::npos, fileText(String(errors.c_str())).find("B/Shape.h:4:"));
}

TEST_F(ClassFileLayoutTest, SourceFileHoldsTheCodeAfterEachClass) {
  useDisk();  // the source is compiled
  // f() needs `member` from the product-line members and helper() from C. C has no class, so its
  // whole text lands inside the body of Shape and helper() becomes a member function. The compile
  // at the end thus checks that both reached the header.
  auto a = scanUnit("A/Shape.h",
                    "class Shape {\npublic:\n  int f();\n};\nint Shape::f() { return member + helper(); }\n");
  auto b = scanUnit("B/Shape.h", "class Shape {}; // nothing after\n");
  auto c = scanUnit("C/Shape.h", "int helper() { return 1; }\n");
  for (Unit* u : {a.get(), b.get(), c.get()}) addParserTokens(*u);

  ClassFileLayout layout = layoutFor("Shape");
  layout.modules.Append(moduleOf(*a, "A", false));
  layout.modules.Append(moduleOf(*b, "B", true));
  layout.modules.Append(moduleOf(*c, "C", true));
  layout.productLineMembers = "\n\tint member;";
  writeClassFile(layout);

  // B's body is empty, so its layer is just the heading line. The product-line member appears
  // once, in A's layer, since the other modules are marked as refinements.
  EXPECT_EQ(
      "#ifndef Shape_h__included\n#define Shape_h__included\n\n"
      "//Layer A\n//Layer B\n//Layer C\n"
      "\n#line 1 \"A/Shape.h\"\nclass Shape {"
      "\n//**** Layer A ****\n\tint member;"
      "\n#line 1 \"A/Shape.h\"\n\npublic:\n  int f();\n"
      "\n//**** Layer B ****"
      "\n//**** Layer C ****\n"
      "\n#line 1 \"C/Shape.h\"\nint helper() { return 1; }\n"
      "\n#line 4 \"A/Shape.h\"\n};"
      "\n#endif //Shape_h__included\n",
      fileText(layout.headerPath));
  EXPECT_EQ(
      "#include \"Shape.h\"\n"
      "\n#line 4 \"A/Shape.h\"\n\nint Shape::f() { return member + helper(); }\n"
      "\n",
      fileText(layout.sourcePath));
  // A fatal check, so that the indexing below stays within the array.
  ASSERT_EQ(2, layout.files.Count());
  EXPECT_EQ(layout.header, layout.files[0]);
  EXPECT_EQ(layout.source, layout.files[1]);

  std::string out = path("Shape.o").Text();
  EXPECT_TRUE(compiles(std::string("g++ -c -o ") + out + " " + layout.sourcePath.Text()));
}

TEST_F(ClassFileLayoutTest, HeadsComeFirstThenLayersThenTails) {
  auto a = scanUnit("A/Shape.h", "class Shape {\n  int a;\n};\nint x;\n");
  addParserTokens(*a);
  ClassFileLayout layout = layoutFor("Shape");
  layout.modules.Append(moduleOf(*a, "A", false));
  writeHeads(layout);
  // Both files are started by the heads; nothing is closed yet.
  ASSERT_EQ(2, layout.files.Count());
  EXPECT_TRUE(layout.header && layout.source);
  // The steps are called by hand in the order writeClassFile uses. The text is compared after
  // writeTails, which adds the final line break and closes both files.
  writeLayer(layout, 0);
  writeTails(layout);
  EXPECT_EQ("#include \"Shape.h\"\n\n#line 3 \"A/Shape.h\"\n\nint x;\n\n", fileText(layout.sourcePath));
}

TEST_F(ClassFileLayoutTest, JakModuleGivesAJavaFileWithoutGuardIncludesOrNamespace) {
  writer.namespaceName = "Shapes";
  auto a = scanUnit("A/Shape.jak", "class Shape {\n  void f() throws E { }\n}\n");
  addParserTokens(*a);
  // Built by hand because layoutFor fixes the C++ kind and the extension h. The namespace and the
  // header include are set on purpose: the expected text shows that neither is printed for this
  // language kind.
  ClassFileLayout layout;
  layout.baseName = "Shape";
  String folder = root();
  folder += "/";
  layout.headerPath = headerPathOf(folder, layout.baseName, headerExtension(4, String("jak")));
  layout.sourcePath = sourcePathOf(folder, layout.baseName, 4, String("jak"));
  layout.headerIncludes.Append(String("Color"));
  layout.modules.Append(moduleOf(*a, "A", false, 4));
  layout.options = writer;
  writeClassFile(layout);

  EXPECT_EQ(layout.headerPath, layout.sourcePath);
  EXPECT_TRUE(layout.headerPath.EndsWith("/Shape.java"));
  // The class has no ";" after it, so the tail prints from the closing brace to the end of the
  // unit, including the last line break.
  EXPECT_EQ(
      "//Layer A\n"
      "\n//#line 1 \"A/Shape.jak\"\nclass Shape {"
      "\n//**** Layer A ****"
      "\n//#line 1 \"A/Shape.jak\"\n\n  void f() throws E { }\n"
      "\n//#line 3 \"A/Shape.jak\"\n}\n",
      fileText(layout.headerPath));
  EXPECT_EQ(1, layout.files.Count());
}

// Without modules isCpp() is false, so not even a guard is written. The header object is still
// requested and listed in layout.files, but no file appears on disk.
TEST_F(ClassFileLayoutTest, ClassFileWithoutModulesWritesNothing) {
  ClassFileLayout layout = layoutFor("Empty");
  writeClassFile(layout);
  GeneratedFile::closeAll();
  EXPECT_FALSE(fileExists(layout.headerPath.Text()));
  EXPECT_FALSE(fileExists(layout.sourcePath.Text()));
}

TEST(ClassFilePathsTest, ExtensionsFollowTheFirstModule) {
  // The "AH" row shows that the match with "ah" ignores case while the header keeps the extension
  // as given. The "ah" row of kind 2 shows that ".acc" is for kind 1 only: other kinds get the
  // header path as their source path.
  const struct {
    int32_t kind;
    const char* moduleExtension;
    const char* header;
    const char* source;
  } cases[] = {
      {1, "h", "out/Shape.h", "out/Shape.cpp"},
      {2, "ah", "out/Shape.ah", "out/Shape.ah"},
      {1, "AH", "out/Shape.AH", "out/Shape.acc"},
      {3, "cs", "out/Shape.cs", "out/Shape.cs"},
      {4, "jak", "out/Shape.java", "out/Shape.java"},
      {5, "java", "out/Shape.java", "out/Shape.java"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    String ext(c.moduleExtension);
    EXPECT_STREQ(c.header,
                 headerPathOf(String("out/"), String("Shape"), headerExtension(c.kind, ext)).Text());
    EXPECT_STREQ(c.source, sourcePathOf(String("out/"), String("Shape"), c.kind, ext).Text());
  }
}

}  // namespace
}  // namespace vexa
