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

TEST_F(GeneratedPairTest, NoSourceWithoutTextAndTheNamespaceIsOnlyClosed) {
  writer.namespaceName = "Shapes";
  GeneratedPair pair;
  pair.name = "Layer";
  pair.write(root().Text(), String("namespace Shapes{\nclass Layer {};\n"), writer);
  EXPECT_EQ(
      "#ifndef Layer_h_h__included\n#define Layer_h_h__included\n\n"
      "namespace Shapes{\nclass Layer {};\n"
      "\n\n} //end namespace Shapes\n"
      "\n#endif //Layer_h_h__included\n"
      "\n",
      fileText(path("Layer.h")));
  GeneratedFile::closeAll();
  EXPECT_FALSE(fileExists(path("Layer.cpp").Text()));
}

}  // namespace
}  // namespace vexa
