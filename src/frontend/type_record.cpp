// TypeRecord: reading a declaration's type from its tokens.
#include "frontend/type_record.h"

#include "frontend/syntax_node.h"
#include "frontend/token_id.h"
#include "frontend/token_text.h"

namespace vexa {

namespace {

NameRecord* unnamedRecord() {
  static NameRecord* record = NamePool::simpleNames().Request("__unnamed__");
  return record;
}

// Words in front of a declaration that say how it is stored or called,
// not what type it has.
bool isSpecifierWord(const Token* t) {
  switch (t->id) {
    case kTokExtern:
    case kTokFriend:
    case kTokMutable:
    case kTokRegister:
    case kTokExplicit:
    case kTokTypedef:
    case kTokPublic:
    case kTokPrivate:
    case kTokProtected:
    case kTokOverride:
      return true;
    case kTokIdentifier:
      return t->text == "constexpr" || t->text == "consteval" || t->text == "constinit" ||
             t->text == "__forceinline" || t->text == "final" || t->text == "abstract" ||
             t->text == "synchronized" || t->text == "native" || t->text == "transient";
    default:
      return false;
  }
}

}  // namespace

bool TypeRecord::isUnnamed() const { return name == nullptr || name == unnamedRecord(); }

NameRecord* unnamedTypeName() { return NamePool::simpleNames().Request("__unnamed__"); }

TypeRecord readType(Token* first, Token* last) {
  TypeRecord type;
  // Collect the tokens that make the type, in order.
  Array<Token*> kept;
  bool leading = true;
  int32_t brackets = 0;
  for (Token* t = first; t; t = t->nextToken()) {
    if (isSignificant(t)) {
      if (t->id == kTokLeftBracket) ++brackets;  // attributes such as [[nodiscard]]
      else if (t->id == kTokRightBracket) { if (brackets > 0) --brackets; }
      else if (brackets > 0) {}
      else if (t->id == kTokStatic) type.isStatic = true;
      else if (t->id == kTokVirtual) type.isVirtual = true;
      else if (t->id == kTokInline) type.isInline = true;
      else if (t->id == kTokConst && leading) type.isConst = true;
      else if (t->id == kTokAt) {
        // A Java annotation: "@" and its name.
        Token* n = nextSignificant(t);
        if (!n) break;
        if (n == last) break;
        t = n;
      }
      else if (!isSpecifierWord(t)) {
        kept.Append(t);
        leading = false;
      }
    }
    if (t == last) break;
  }
  if (!kept.IsEmpty()) {
    Token* tail = kept.Last();
    if (tail->id == kTokStar) {
      type.indirection = kIndirectionPointer;
      kept.Remove(kept.Count() - 1, 1);
    } else if (tail->id == kTokAmp) {
      type.indirection = kIndirectionReference;
      kept.Remove(kept.Count() - 1, 1);
    }
  }
  // Join the kept tokens with the spacing of the source.
  String text;
  for (int32_t i = 0; i < kept.Count(); ++i) {
    if (i > 0) {
      // A blank where the source had something between the two tokens, or
      // where two words would run together.
      Token* p = kept[i - 1];
      bool adjacent = p->nextToken() == kept[i];
      bool words = p->isWord() && kept[i]->isWord();
      if (!adjacent || words) text += ' ';
    }
    text.Append(kept[i]->text.Text(), kept[i]->text.Length());
  }
  type.name = text.IsEmpty() ? unnamedRecord() : internName(text.Text());
  return type;
}

}  // namespace vexa
