// Include sets gathered from the tokens of a class file's modules.
#include "codegen/include_sets.h"

#include "codegen/token_edits.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

namespace {

const Token* nextNonWhitespace(const Token* t) {
  for (t = t->nextToken(); t; t = t->nextToken())
    if (t->kind != TokenKind::whitespace) return t;
  return nullptr;
}

bool endsReference(const Token* t) {
  if (!t) return true;
  return t->id == kTokAmp || t->id == kTokStar || t->id == kTokSemicolon;
}

// Whether the name stands for a class of `classes` other than the own
// one: the class's own name, or "C" and the class's name (a class Cfoo
// written in the module foo). The include filter maps the latter back.
bool namesOtherClass(const char* text, uint32_t length, const String& ownClass,
                     const HashMap<ComposedClass*>& classes) {
  if (ownClass.Equals(text, length)) return false;
  if (classes.Find(text, length)) return true;
  if (length < 2 || text[0] != 'C') return false;
  return !ownClass.Equals(text + 1, length - 1) && classes.Find(text + 1, length - 1);
}

}  // namespace

void collectNameUses(const Token* first, const Token* classLast, const String& ownClass,
                     const HashMap<ComposedClass*>& classes, NameUses& uses, const Token* bodyOpen) {
  bool inDeclaration = true;
  // Brace depth from the class body's "{" on: 1 in the body, more inside
  // its methods.
  int32_t depth = 0;
  for (const Token* t = first; t; t = t->nextToken()) {
    if (bodyOpen && inDeclaration && t->kind != TokenKind::preprocessor) {
      if (t == bodyOpen) {
        depth = 1;
      } else if (depth > 0 && t->id == kTokLeftBrace) {
        ++depth;
        uses.inlineCode = true;
      } else if (depth > 0 && t->id == kTokRightBrace) {
        --depth;
      }
    }
    if (t->kind == TokenKind::preprocessor) {
      // The line is passed over up to its line break.
      while (t->nextToken() && !(t->kind == TokenKind::whitespace && hasLineFeed(t))) {
        if (t == classLast) inDeclaration = false;
        t = t->nextToken();
      }
    } else if (t->kind == TokenKind::identifier && t->id == kTokIdentifier) {
      const char* text = t->text.Text();
      uint32_t length = t->text.Length();
      if (namesOtherClass(text, length, ownClass, classes)) {
        if (!inDeclaration) {
          uses.implementation.Slot(text) = true;
        } else if (endsReference(nextNonWhitespace(t))) {
          uses.reference.Slot(text) = true;
        } else {
          uses.value.Slot(text) = true;
        }
      }
    }
    if (t == classLast) inDeclaration = false;
  }
}

void addNameUses(const NameUses& uses, Array<String>& headerIncludes,
                 Array<String>& forwardDeclarations, Array<String>& sourceIncludes,
                 Array<String>* bodyUses) {
  for (const auto& entry : uses.value) headerIncludes.AppendUnique(entry.key.Text());
  for (const auto& entry : uses.reference) {
    if (uses.value.Contains(entry.key)) continue;
    forwardDeclarations.AppendUnique(entry.key.Text());
    sourceIncludes.AppendUnique(entry.key.Text());
    if (bodyUses && uses.inlineCode) bodyUses->AppendUnique(entry.key.Text());
  }
  for (const auto& entry : uses.implementation) {
    if (uses.value.Contains(entry.key) || uses.reference.Contains(entry.key)) continue;
    sourceIncludes.AppendUnique(entry.key.Text());
  }
}

}  // namespace vexa
