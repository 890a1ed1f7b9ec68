// Test fixture helpers for the parser tests: scan a text into a unit of a
// given name, parse it and capture what the parser printed.
#pragma once

#include <cstring>
#include <memory>

#include "diagnostics/message_stream.h"
#include "frontend/file_model.h"
#include "frontend/parser.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"
#include "platform/console.h"

namespace vexa {

struct ParsedText {
  std::unique_ptr<Unit> unit;
  std::unique_ptr<FileModel> model;  // null when the parse failed
  String out;                        // what the parse printed
  String err;                        // what it printed on standard error
};

inline ParsedText parseText(Parser& parser, const char* name, const char* text,
                            const FileModel* context = nullptr) {
  ParsedText r;
  r.unit = std::make_unique<Unit>(name);
  MessageStream messages;
  messages.setMuted(true);  // the scanner's own reports are not under test here
  Scanner scanner(&messages);
  scanner.scanText(text, static_cast<uint32_t>(strlen(text)), *r.unit);
  ConsoleCapture capture;
  r.model.reset(parser.parse(*r.unit, context));
  fflush(Console::out());
  r.out = capture.out();
  r.err = capture.err();
  return r;
}

inline ParsedText parseText(const char* name, const char* text) {
  Parser parser;
  return parseText(parser, name, text);
}

}  // namespace vexa
