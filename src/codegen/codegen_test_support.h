// Helpers for the code generator's tests: scanned units, token look-up,
// reading what a test wrote, and a clean registry and option state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "codegen/generated_file.h"
#include "driver/option_registry.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {

inline std::unique_ptr<Unit> scanUnit(const char* name, const char* text) {
  static Scanner scanner(nullptr);
  auto unit = std::make_unique<Unit>(name);
  scanner.scanText(text, static_cast<uint32_t>(strlen(text)), *unit);
  return unit;
}

// The nth token (from 1) of the unit whose text equals `text`.
inline Token* findToken(const Unit& unit, const char* text, int nth = 1) {
  for (Token* t = unit.tokens.first(); t; t = t->nextToken())
    if (t->text == text && --nth == 0) return t;
  ADD_FAILURE() << "no token " << text;
  return nullptr;
}

inline std::string fileText(const String& path) {
  String contents;
  if (!readWholeFile(path.Text(), contents)) return "<missing>";
  return std::string(contents.Text(), contents.Length());
}

// Every test starts with default options and an empty file registry.
class CodegenTest : public ::testing::Test {
protected:
  void SetUp() override {
    OptionRegistry::instance().reset();
    char program[] = "vexa";
    char* argv[] = {program, nullptr};
    OptionRegistry::instance().parse(1, argv);  // registers the options
    GeneratedFile::closeAll();
  }
  // An option as written after its "-", e.g. "namespace=Shapes".
  void option(const char* text) { ASSERT_TRUE(OptionRegistry::instance().apply(text)); }
  void TearDown() override {
    GeneratedFile::closeAll();
    OptionRegistry::instance().reset();
  }
  String path(const char* relative) { return dir.path(relative); }
  // Prints first..last into a fresh file and gives back its text.
  std::string printed(const Token* first, const Token* last, const char* start = nullptr,
                      const char* stop = nullptr, const char* name = "out.h") {
    GeneratedFile* file = GeneratedFile::get(path(name).Text());
    file->printTokens(first, last, start, stop);
    file->close();
    return fileText(file->path);
  }

  TempFolder dir;
};

}  // namespace vexa
