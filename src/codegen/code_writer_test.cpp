// Tests of the CodeWriter texts, with and without a namespace.
#include "codegen/code_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "codegen/codegen_test_support.h"

namespace vexa {
namespace {

using CodeWriterTest = CodegenTest;

// One operation, or a short run of them, with the exact file text expected under both namespace
// settings. Operations that ignore the namespace give the same text twice, so a namespace leaking
// into them would fail the case.
struct WriterCase {
  const char* title;
  std::function<void(CodeWriter&)> write;
  const char* plain;      // without a namespace
  const char* namespaced; // with the namespace Shapes
};

TEST_F(CodeWriterTest, EachOperationWritesItsText) {
  // The guard of "Shape.h" has "_h" twice: its dot becomes "_" first, and then the usual
  // "_h__included" is added after it.
  const WriterCase cases[] = {
      {"guard of a class file", [](CodeWriter& w) { w.guardBegin("Shape"); },
       "#ifndef Shape_h__included\n#define Shape_h__included\n\n",
       "#ifndef Shape_h__included\n#define Shape_h__included\n\n"},
      {"guard of a named header", [](CodeWriter& w) { w.guardBegin("Shape.h"); },
       "#ifndef Shape_h_h__included\n#define Shape_h_h__included\n\n",
       "#ifndef Shape_h_h__included\n#define Shape_h_h__included\n\n"},
      {"guard end closes the namespace", [](CodeWriter& w) { w.guardEnd("Shape"); },
       "\n#endif //Shape_h__included\n",
       "\n\n} //end namespace Shapes\n\n#endif //Shape_h__included\n"},
      {"include lines", [](CodeWriter& w) {
         w.includeLine("Color");
         w.includeLine("Shape.h");
         w.includeLine("Trace.ah");
         // An ending other than ".h" or ".ah" counts as part of the name, so this becomes
         // "Shape.java.h".
         w.includeLine("Shape.java");
       },
       "#include \"Color.h\"\n#include \"Shape.h\"\n#include \"Trace.ah\"\n#include \"Shape.java.h\"\n",
       "#include \"Color.h\"\n#include \"Shape.h\"\n#include \"Trace.ah\"\n#include \"Shape.java.h\"\n"},
      {"forward declaration and newline", [](CodeWriter& w) {
         w.forwardDeclaration("Color");
         w.newline();
       },
       "class Color;\n\n", "class Color;\n\n"},
      {"namespace block and using", [](CodeWriter& w) {
         // Without a namespace the expected text is empty rather than "<missing>", because the
         // file is started even when these calls have nothing to write.
         w.openNamespace();
         w.closeNamespace();
         w.usingNamespace();
       },
       "", "namespace Shapes{\n\n\n} //end namespace Shapes\nusing namespace Shapes;\n"},
  };
  // The plain pass has to come first: the name set in the second pass stays in the shared options.
  for (bool withNamespace : {false, true}) {
    if (withNamespace) writer.namespaceName = "Shapes";
    for (const WriterCase& c : cases) {
      SCOPED_TRACE(c.title);
      GeneratedFile* file = generatedFile("w.h");
      CodeWriter writer(*file);
      c.write(writer);
      file->close();
      EXPECT_EQ(withNamespace ? c.namespaced : c.plain, fileText(file->path));
      // Each case uses "w.h" again, so the registry is emptied to give the next one a fresh file.
      GeneratedFile::closeAll();
    }
  }
}

TEST_F(CodeWriterTest, NamespaceStateFollowsOpenAndClose) {
  // The flag changes only when a namespace line is written, so the name must be set for this test
  // to see it move.
  writer.namespaceName = "Shapes";
  GeneratedFile* file = generatedFile("n.h");
  CodeWriter writer(*file);
  writer.openNamespace();
  EXPECT_TRUE(file->namespaceOpen);
  writer.closeNamespace();
  EXPECT_FALSE(file->namespaceOpen);
}

TEST_F(CodeWriterTest, GuardTextTurnsDotsIntoUnderscores) {
  EXPECT_STREQ("a_b_c_h__included\n", guardText("a.b.c").Text());
}

}  // namespace
}  // namespace vexa
