// Tests of GeneratedPair: the header with guard, includes and forward
// declarations around its text, and the source written only with a text.
#include "codegen/generated_pair.h"

#include <gtest/gtest.h>

#include "codegen/codegen_test_support.h"

namespace vexa {
namespace {

using GeneratedPairTest = CodegenTest;

TEST_F(GeneratedPairTest, HeaderAndSourceFromPreparedTexts) {
  GeneratedPair pair;
  pair.name = "PlCreate";
  pair.addInclude("Product");
  pair.addDeclaration("Shape");
  pair.sourceText = "void create() {}\n";
  pair.write(root().Text(), String("class PlCreate {};\n"), writer);
  EXPECT_EQ(
      "#ifndef PlCreate_h_h__included\n#define PlCreate_h_h__included\n\n"
      "#include \"Product.h\"\n"
      "class Shape;\n"
      "class PlCreate {};\n"
      "\n#endif //PlCreate_h_h__included\n"
      "\n",
      fileText(path("PlCreate.h")));
  EXPECT_EQ("#include \"PlCreate.h\"\nvoid create() {}\n", fileText(path("PlCreate.cpp")));
}

// With a namespace name the pair opens the block it closes, after the
// include lines; an include directive in a text stays outside the block.
TEST_F(GeneratedPairTest, NoSourceWithoutTextAndTheNamespaceAroundBothTexts) {
  writer.namespaceName = "Shapes";
  GeneratedPair pair;
  pair.name = "Layer";
  pair.addInclude("Feature");
  pair.write(root().Text(), String("class Layer {};\n#include <string.h>\nclass More {};\n"), writer);
  EXPECT_EQ(
      "#ifndef Layer_h_h__included\n#define Layer_h_h__included\n\n"
      "#include \"Feature.h\"\n"
      "namespace Shapes{\nclass Layer {};\n"
      "\n\n} //end namespace Shapes\n"
      "#include <string.h>\n"
      "namespace Shapes{\nclass More {};\n"
      "\n\n} //end namespace Shapes\n"
      "\n#endif //Layer_h_h__included\n"
      "\n",
      fileText(path("Layer.h")));
  GeneratedFile::closeAll();
  EXPECT_FALSE(fileExists(path("Layer.cpp").Text()));

  pair.name = "Plc";
  pair.addDeclaration("Shape");
  pair.sourceText = "int f() { return 0; }\n";
  pair.write(root().Text(), String(), writer);
  EXPECT_EQ(
      "#ifndef Plc_h_h__included\n#define Plc_h_h__included\n\n"
      "#include \"Feature.h\"\n"
      "namespace Shapes{\nclass Shape;\n"
      "\n\n} //end namespace Shapes\n"
      "\n#endif //Plc_h_h__included\n"
      "\n",
      fileText(path("Plc.h")));
  EXPECT_EQ("#include \"Plc.h\"\nnamespace Shapes{\nint f() { return 0; }\n\n\n} //end namespace Shapes\n",
            fileText(path("Plc.cpp")));
}

// A pair written again with the same texts keeps its files' times.
TEST_F(GeneratedPairTest, UnchangedFilesKeepTheirTimes) {
  GeneratedPair pair;
  pair.name = "Unit";
  pair.sourceText = "int u;\n";
  pair.write(root().Text(), String("extern int u;\n"), writer);
  GeneratedFile::closeAll();
  FileTime old(1000);
  store.times[path("Unit.h").Text()] = old;
  store.times[path("Unit.cpp").Text()] = old;
  pair.write(root().Text(), String("extern int u;\n"), writer);
  EXPECT_EQ(old, store.times[path("Unit.h").Text()]);
  EXPECT_EQ(old, store.times[path("Unit.cpp").Text()]);
  pair.sourceText = "int u = 1;\n";
  pair.write(root().Text(), String("extern int u;\n"), writer);
  EXPECT_NE(old, store.times[path("Unit.cpp").Text()]);
}

}  // namespace
}  // namespace vexa
