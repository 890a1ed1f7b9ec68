// Model dump: the text written for a parsed source file.
#include "frontend/model_dump.h"

#include <gtest/gtest.h>

#include "frontend/parse_fixture.h"

namespace vexa {
namespace {

// Parses a header and then its source file with one parser, handing the header's model to the
// second parse as context, and compares the complete dump text of each model. Whole strings are
// compared, so a change in section titles, tabs, blank lines or entry order fails the test.
TEST(ModelDumpTest, ClassesDeclarationsDefinitions) {
  Parser parser;
  ParsedText header = parseText(parser, "Shape.h",
                                "class Shape {\n"
                                "public:\n"
                                "  Shape(int w);\n"
                                "  virtual int area(int h) const;\n"
                                "  void draw() { }\n"
                                "};\n");
  ASSERT_NE(header.model, nullptr);
  ParsedText source = parseText(parser, "Shape.cpp",
                                "Shape::Shape(int w) { }\n"
                                "int Shape::area(int h) const { return h; }\n",
                                header.model.get());
  ASSERT_NE(source.model, nullptr);
  // The inline body of draw puts it in the dump twice, as a declaration and as a definition, while
  // the constructor and area are only declared here.
  EXPECT_STREQ(modelDumpText(*header.model).Text(),
               "**** CLASSES ****\n\n"
               "\tShape\n"
               "\n**** FUNCS ****\n\n"
               "\tdecl\tShape(int w)\n"
               "\tdecl\tvirtual int area(int h) const\n"
               "\tdecl\tvoid draw()\n"
               "\tdef\tShape::draw()\n"
               "***************\n\n");
  // The class list is empty because Shape belongs to the header's model, which served only as
  // context.
  EXPECT_STREQ(modelDumpText(*source.model).Text(),
               "**** CLASSES ****\n\n"
               "\n**** FUNCS ****\n\n"
               "\tdef\tShape::Shape(int w)\n"
               "\tdef\tShape::area(int h) const\n"
               "***************\n\n");
}

}  // namespace
}  // namespace vexa
