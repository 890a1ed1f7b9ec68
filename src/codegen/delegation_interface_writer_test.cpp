// Tests of the delegation-interface header: the instantiation steps in
// their order (a value brought in by an earlier step is filled by a later
// one), the base the template names, the includes where the template
// wants them, after the guard without the mark, and the header without a
// template.
#include "codegen/delegation_interface_writer.h"

#include <gtest/gtest.h>

#include "codegen/codegen_test_support.h"

namespace vexa {
namespace {

// Compares filled templates and whole headers with exact strings, so even a changed blank or line
// break fails. The plain tests call instantiate directly, with short templates whose parts are
// split by bars; the fixture's tests go through write and read the file back. Both take their
// facts from factsWith, where only Layered and Second count as layered, so any other base takes
// the path without a layered base.
DelegationInterfaceFacts factsWith(const char* templateText, bool runtimeAdapt = false) {
  DelegationInterfaceFacts facts;
  facts.templateText = templateText;
  facts.productLineType = "Shapes";
  facts.runtimeAdapt = runtimeAdapt;
  facts.isLayered = [](const String& name) { return name == "Layered" || name == "Second"; };
  return facts;
}

TEST(DelegationInterfaceWriterTest, StepsInOrder) {
  DelegationInterfaceWriter writer(String("Shape"));
  // The text carries a mark of its own, which is filled only because <LAYER_INTERFACE_NAME> comes
  // after <INTERFACE_METHODS> in the list of pairs.
  writer.addInterfaceMethod(String("static int n(<LAYER_INTERFACE_NAME>& spl) { return 0; }"));
  writer.addInterfaceMethod(String("virtual void m() { }"));
  DelegationInterfaceText t = writer.instantiate(factsWith(
      "<INCLUDES>|//<IF_BASE>b <BASE_NAME>|//<IF_!BASE>nb|<IF_STORE_OBJECTS>s|<CLASS_NAME> <BASE_CLASSES>|"
      "<INTERFACE_METHODS>|<DECORATOR_NAME>|<INTERFACE_NAME>|<DECORATOR_METHODS>|"));
  // No base was added, so "Class" stands in for it in both the clause and the includes, and the
  // <IF_BASE> part keeps its slashes and its unfilled <BASE_NAME>.
  EXPECT_STREQ("#include \"Shapes.h\"\n#include \"Class.h\"\n<INCLUDES>|//<IF_BASE>b <BASE_NAME>|nb|//<IF_STORE_OBJECTS>s|"
               "Shape : public Class|\tstatic int n(Shapes& spl) { return 0; }\n\tvirtual void m() { }\n|"
               "Shape__Decorator|Shape||",
               t.text.Text());
  // Unlike the text, includeText ends without the <INCLUDES> mark, since write prints it as it is
  // when the template has none.
  EXPECT_STREQ("#include \"Shapes.h\"\n#include \"Class.h\"\n", t.includeText.Text());
  // The writer's lists are not changed by it: the same text again.
  EXPECT_STREQ(t.text.Text(), writer.instantiate(factsWith(
      "<INCLUDES>|//<IF_BASE>b <BASE_NAME>|//<IF_!BASE>nb|<IF_STORE_OBJECTS>s|<CLASS_NAME> <BASE_CLASSES>|"
      "<INTERFACE_METHODS>|<DECORATOR_NAME>|<INTERFACE_NAME>|<DECORATOR_METHODS>|")).text.Text());
}

TEST(DelegationInterfaceWriterTest, FirstLayeredBaseIsNamed) {
  DelegationInterfaceWriter writer(String("Part"));
  writer.addBase(baseAccessWord(3), String("Plain"));
  writer.addBase(baseAccessWord(1), String("Layered"));
  writer.addBase(baseAccessWord(4), String("Second"));
  // The name is already there as protected, so this private entry changes neither the clause nor
  // the includes.
  writer.addBase(baseAccessWord(2), String("Plain"));  // once
  DelegationInterfaceText t =
      writer.instantiate(factsWith("//<IF_BASE>b <BASE_NAME>|//<IF_!BASE>nb|<IF_STORE_OBJECTS>s|<BASE_CLASSES>", true));
  // Plain comes first in the clause but is not layered, so <BASE_NAME> becomes Layered, the first
  // name that passes the test; Second passes too but comes later. With a layered base found,
  // "public Class" is not added.
  EXPECT_STREQ("b Layered|//<IF_!BASE>nb|s|: protected Plain, public Layered, mixin Second", t.text.Text());
  EXPECT_STREQ("#include \"Shapes.h\"\n#include \"Plain.h\"\n#include \"Layered.h\"\n#include \"Second.h\"\n",
               t.includeText.Text());
  EXPECT_STREQ("public", baseAccessWord(7));
}

class DelegationInterfaceFileTest : public CodegenTest {
protected:
  std::string written(const char* templateText) {
    DelegationInterfaceWriter interfaceWriter(String("Shape"));
    Array<String> includes;
    includes.Append(String("Color"));
    Array<String> declarations;
    declarations.Append(String("Brush"));
    String at = path("Shape.h");
    // The writer passed here is the fixture's options object, which a test may change before
    // calling written. The null filter lets "Color" through unchanged.
    interfaceWriter.write(at, factsWith(templateText), includes, declarations, writer, nullptr);
    return fileText(at);
  }
};

TEST_F(DelegationInterfaceFileTest, IncludesWhereTheMarkStands) {
  writer.namespaceName = "N";
  // The line break after the mark belongs to the text behind it, hence the empty line between the
  // forward declaration and the class.
  EXPECT_EQ(
      "#ifndef Shape_h_h__included\n#define Shape_h_h__included\n\n"
      "top\n#include \"Shapes.h\"\n#include \"Class.h\"\n#include \"Color.h\"\nnamespace N{\nclass Brush;\n"
      "\nclass Shape {};\n\n\n} //end namespace N\n\n#endif //Shape_h_h__included\n",
      written("top\n<INCLUDES>\nclass <CLASS_NAME> {};\n"));
}

TEST_F(DelegationInterfaceFileTest, WithoutTheMarkIncludesFollowTheGuard) {
  // The template's text still comes last, after the forward declarations; only the place of the
  // includes differs from the case with a mark.
  EXPECT_EQ(
      "#ifndef Shape_h_h__included\n#define Shape_h_h__included\n\n"
      "#include \"Shapes.h\"\n#include \"Class.h\"\n#include \"Color.h\"\nclass Brush;\n"
      "class Shape {};\n\n#endif //Shape_h_h__included\n",
      written("class <CLASS_NAME> {};\n"));
}

TEST_F(DelegationInterfaceFileTest, WithoutTemplateOnlyGuardIncludesAndDeclarations) {
  // Shapes.h and Class.h are absent although instantiate still computes their lines: write leaves
  // them out when the filled text is empty.
  EXPECT_EQ(
      "#ifndef Shape_h_h__included\n#define Shape_h_h__included\n\n"
      "#include \"Color.h\"\nclass Brush;\n\n#endif //Shape_h_h__included\n",
      written(""));
}

}  // namespace
}  // namespace vexa
