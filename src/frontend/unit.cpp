// Unit: names, cloning and printing with line directives.
#include "frontend/unit.h"

#include "core/string_literal.h"
#include "platform/path_prefix_map.h"

namespace vexa {

namespace {

// The line a token starts on: its position is the line it ends on, and
// each of its line feeds and continuations is printed as a line break.
int32_t startLine(const Token* t) {
  return t->line() - t->lineBreakCount();
}

}  // namespace

void Unit::setName(const char* name) {
  hasName_ = name != nullptr;
  name_ = name ? name : "";
}

void Unit::setSecondText(const char* text) {
  hasSecondText_ = text != nullptr;
  secondText_ = text ? text : "";
}

void Unit::copyInto(Unit& copy) const {
  copy.tokens.assign(tokens);
  // The fields are copied as they stand, not through setName: a file unit's
  // setName resolves its path on disk, and its clone copies that result.
  copy.hasName_ = hasName_;
  copy.name_ = name_;
  copy.hasSecondText_ = hasSecondText_;
  copy.secondText_ = secondText_;
  copy.modificationTime = modificationTime;
  copy.writeSourceFileComment = writeSourceFileComment;
  copy.writeLineDirectives = writeLineDirectives;
}

Unit* Unit::clone() const {
  Unit* copy = new Unit();
  copyInto(*copy);
  return copy;
}

void Unit::writeLineDirective(TextOutput& out, int32_t line, const char* file) const {
  String directive("#line ");
  directive.AppendNumber(line);
  directive += ' ';
  appendStringLiteral(directive, writtenPath(file));
  directive += '\n';
  out.write(directive.Text(), directive.Length());
}

// A directive names the line on which the following token starts, so that
// the text printed after it (that token's own line feeds included) lines up
// with the source.
void Unit::print(TextOutput& out, const Token* first, const Token* last) const {
  if (hasName_) {
    if (writeSourceFileComment) {
      String comment("//SourceFile: ");
      appendStringLiteral(comment, writtenPath(name_.Text()));
      comment += '\n';
      out.write(comment.Text(), comment.Length());
    }
    if (writeLineDirectives && first && first->line() != 0)
      writeLineDirective(out, startLine(first), name_.Text());
  }
  for (const Token* t = first; t; t = t->nextToken()) {
    t->print(out);
    if (t == last) break;
    const Token* next = t->nextToken();
    if (!writeLineDirectives || !next || !next->location) continue;
    if (t->location) {
      int32_t line = t->line();
      int32_t nextStart = startLine(next);
      if (t->location->file == next->location->file && (nextStart == line || nextStart == line + 1))
        continue;
    }
    out.write("\n", 1);
    writeLineDirective(out, startLine(next), next->location->file.Text());
  }
}

String Unit::text() const {
  String s;
  StringOutput out(s);
  print(out);
  return s;
}

}  // namespace vexa
