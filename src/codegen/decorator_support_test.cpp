// Tests of the decorator-method texts: words are taken out only where they
// stand alone, static-ness comes from the flag, a static method takes the
// product-line object and hands its two forwarders on.
#include "codegen/decorator_support.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Checks the text builders by comparing whole strings, so a changed blank or bracket fails a test
// just as a changed word does. Nothing is scanned or written: each case hands in plain declaration
// text. Cleaning is checked first because decoratorTexts starts from it, then the instance and
// static forms, then the renaming that gives the static form its instance name.
TEST(DecoratorSupportTest, CleanedDeclarationsLoseWholeWordsOnly) {
  // The flag alone decides the "virtual " prefix: staticCount with false gets it despite its name,
  // while made with true keeps its own "static", which is not among the cleaned words.
  struct Case {
    const char* declaration;
    bool isStatic;
    const char* cleaned;
  } cases[] = {
      {"inline int inlineSize()", false, "virtual int inlineSize()"},
      {"__forceinline void __inlineDraw() override", false, "virtual void __inlineDraw()"},
      {"int staticCount()", false, "virtual int staticCount()"},
      {"virtual  void  overrideAll(int  virtualness)", false, "virtual void overrideAll(int virtualness)"},
      {"static __inline int made()", true, "static int made()"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.cleaned, cleanedDeclaration(String(c.declaration), c.isStatic).Text()) << c.declaration;
}

TEST(DecoratorSupportTest, MethodPassesTheCallDown) {
  // Nothing follows the closing parenthesis, so objectCast returns an empty cast and the call is
  // written as "below->" instead of through a cast of "*below".
  DecoratorTexts t = decoratorTexts(String("Shape"), String("set"), String("void set(int _arg1, int h)"),
                                    String("_arg1,h"), false);
  EXPECT_STREQ("virtual void set(int _arg1, int h) { if (Shape* below = GetSuper_Shape()) return below->set(_arg1,h); "
               "throw (const char*)\"missing method implementation: Shape::set\"; }",
               t.decorator.Text());
  EXPECT_TRUE(t.superForwarder.IsEmpty());
  EXPECT_TRUE(t.classForwarder.IsEmpty());
}

TEST(DecoratorSupportTest, StaticMethodTakesTheProductLineObject) {
  DecoratorTexts t = decoratorTexts(String("Shape"), String("staticCount"),
                                    String("static int staticCount(int k)"), String("k"), true);
  // The mark in angle brackets is still unfilled here; DelegationInterfaceWriter::instantiate puts
  // the product-line type in its place.
  EXPECT_STREQ("static int staticCount(<LAYER_INTERFACE_NAME>& spl, int k) { return spl.Shape__staticCount(k); }",
               t.decorator.Text());
  EXPECT_STREQ("virtual int Shape__staticCount(int k) { return GetSuperDecorator()->Shape__staticCount(k); }",
               t.superForwarder.Text());
  EXPECT_STREQ("virtual int Shape__staticCount(int k) { return Shape::staticCount(k); }", t.classForwarder.Text());
  // Given the layer that defines it, the unit's forwarder calls the layer:
  // the interface's static method would need the product-line object.
  DecoratorTexts layered = decoratorTexts(String("Shape"), String("staticCount"),
                                          String("static int staticCount(int k)"), String("k"), true,
                                          String("Shape__net"));
  EXPECT_STREQ("virtual int Shape__staticCount(int k) { return Shape__net::staticCount(k); }",
               layered.classForwarder.Text());
  // With an empty argument list no ", " may follow spl.
  DecoratorTexts none = decoratorTexts(String("Shape"), String("made"), String("static int made()"), String(), true);
  EXPECT_STREQ("static int made(<LAYER_INTERFACE_NAME>& spl) { return spl.Shape__made(); }", none.decorator.Text());
}

TEST(DecoratorSupportTest, RenamedDeclarationTakesTheNameBeforeTheParenthesis) {
  // The search text is " m(", so the parameter m, which is followed by ")", keeps its name.
  EXPECT_STREQ("int Au_m(int m)", renamedDeclaration(String("int m(int m)"), String("m"), String("Au_m")).Text());
  // " draw(" does not occur in "int drawn()", so the declaration comes back unchanged.
  EXPECT_STREQ("int drawn()", renamedDeclaration(String("int drawn()"), String("draw"), String("x")).Text());
}

}  // namespace
}  // namespace vexa
