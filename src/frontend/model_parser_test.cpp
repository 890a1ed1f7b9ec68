// ModelParser: a module's source file is parsed with the header of the
// same path (either separator) as context, and with no other header.
#include "frontend/model_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "diagnostics/message_stream.h"
#include "frontend/file_unit.h"
#include "frontend/function_declaration.h"
#include "frontend/scanner.h"
#include "platform/console.h"

namespace vexa {
namespace {

struct ParsedUnit {
  std::unique_ptr<FileUnit> unit;
  FileModel* model = nullptr;  // owned by the test through the parser
};

ParsedUnit parseUnit(ModelParser& parser, const char* name, const char* text) {
  ParsedUnit r;
  r.unit = std::make_unique<FileUnit>(name);
  MessageStream messages;
  messages.setMuted(true);
  Scanner scanner(&messages);
  scanner.scanText(text, static_cast<uint32_t>(strlen(text)), *r.unit);
  ConsoleCapture capture;
  r.model = parser.parseUnit(*r.unit);
  return r;
}

// The class the source's only definition was given, or null.
const ClassNode* definitionOwner(const FileModel* model) {
  if (!model || model->definitions.Count() != 1) return nullptr;
  return model->definitions[0]->declaration->owner;
}

struct ContextCase {
  const char* header;
  const char* source;
  bool sameModule;
};

TEST(ModelParserTest, SourceFindsTheClassOfItsHeader) {
  const ContextCase cases[] = {
      {"base/Shape.h", "base/Shape.cpp", true},
      {"base\\Shape.h", "base\\Shape.cpp", true},
      {"v1.2\\Shape.h", "v1.2\\Shape.cpp", true},
      {"base/Shape.h", "base/Other.cpp", false},
      {"v1.2\\Shape.h", "v1.3\\Shape.cpp", false},
  };
  for (const ContextCase& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " / " + c.source);
    ModelParser parser;
    parser.dumpSourceModels = false;
    ParsedUnit h = parseUnit(parser, c.header, "class Shape {\n  void f();\n};\n");
    ASSERT_NE(h.model, nullptr);
    ParsedUnit s = parseUnit(parser, c.source, "void Shape::f() { }\n");
    ASSERT_NE(s.model, nullptr);
    const ClassNode* owner = definitionOwner(s.model);
    EXPECT_EQ(owner, c.sameModule ? h.model->findClass("Shape") : nullptr);
    parser.deleteModel(s.model);
    parser.deleteModel(h.model);
  }
}

}  // namespace
}  // namespace vexa
