// Unit: the token list of one source file or of a piece of generated text,
// with its name and the switches that decide how it prints: a
// "//SourceFile: " comment first, and "#line" directives wherever the
// printed text stops following its source line by line.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "frontend/text_output.h"
#include "frontend/token.h"
#include "frontend/token_list.h"
#include "platform/file_time.h"

namespace vexa {

class Unit {
public:
  Unit() = default;
  explicit Unit(const char* name) { setName(name); }
  virtual ~Unit() = default;
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // Prints every token.
  virtual void print(TextOutput& out) const { print(out, tokens.first(), nullptr); }
  // A null name makes the unit anonymous.
  virtual void setName(const char* name);
  // A text the code generator keeps with the unit.
  virtual void setSecondText(const char* text);
  virtual bool isFile() const { return false; }
  // A new unit of the same class with copies of the tokens, the names and
  // the switches.
  virtual Unit* clone() const;

  // Prints first through last (to the end when last is null).
  void print(TextOutput& out, const Token* first, const Token* last) const;
  // The whole unit as text.
  String text() const;

  bool hasName() const { return hasName_; }
  const String& name() const { return name_; }
  bool hasSecondText() const { return hasSecondText_; }
  const String& secondText() const { return secondText_; }

  TokenList tokens;
  FileTime modificationTime;  // zero when unknown
  bool writeSourceFileComment = false;
  bool writeLineDirectives = false;
  // Set by the scanner when it reported an error in the unit's text (an
  // unknown byte, an unterminated comment or literal).
  bool scanErrors = false;

protected:
  // Copies tokens, names and switches into a fresh unit.
  void copyInto(Unit& copy) const;

private:
  void writeLineDirective(TextOutput& out, int32_t line, const char* file) const;

  String name_;
  bool hasName_ = false;
  String secondText_;
  bool hasSecondText_ = false;
};

}  // namespace vexa
