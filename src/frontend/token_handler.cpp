// TokenHandler: the reaction table of every level.
#include "frontend/token_handler.h"

#include "frontend/parser.h"
#include "frontend/token_id.h"

namespace vexa {

// The switches below call these virtual hooks instead of the parser, so a derived handler can
// change the reaction to one token without repeating a switch.
void TokenHandler::onColon(Token* t) { parser_.colon(t); }
void TokenHandler::onIdentifier(Token* t) { parser_.identifier(t); }
void TokenHandler::onAssign(Token* t) { parser_.assign(t); }
// An opening brace takes two virtual steps, so a derived handler can replace attachBlock alone;
// one that replaces onOpenBrace must call attachBlock itself if that step is to run.
void TokenHandler::onOpenBrace(Token* t) { attachBlock(t); }
void TokenHandler::onCloseBrace(Token* t) { parser_.closeBrace(t); }
void TokenHandler::onSemicolon(Token* t) { parser_.semicolon(t); }
void TokenHandler::attachBlock(Token* t) { parser_.openBrace(t); }

// The bottom of the chain: the other levels ask here first, directly or through the level they
// derive from, so an id accepted here does not reach their switches. True means the token is dealt
// with, even where no parser call is made.
bool ExpressionHandler::handleToken(Token* t) {
  switch (t->id) {
    case kTokBool: case kTokChar: case kTokDouble: case kTokFloat: case kTokInt:
    case kTokLong: case kTokShort: case kTokSigned: case kTokUnsigned: case kTokVoid:
    case kTokWcharT: case kTokInt64: case kTokAuto:
      parser_.typeNode(t);
      return true;
    case kTokDefault:  // "= default"; elsewhere only a statement word
      // Declining leaves the word to the derived levels: FunctionBodyHandler then makes it a
      // keyword leaf, and at the other levels it stays unhandled.
      if (!parser_.followsAssign()) return false;
      parser_.keywordLeaf(t);
      return true;
    case kTokAssign:
      onAssign(t);
      return true;
    case kTokBoolValue: case kTokCharValue: case kTokFloatValue: case kTokIntValue:
    case kTokStringValue: case kTokZero:
      parser_.literalLeaf(t);
      return true;
    case kTokRightParen:
      parser_.closeGroup(t);
      return true;
    case kTokRightBracket:
      parser_.closeBracket(t);
      return true;
    case kTokColon:
      onColon(t);
      return true;
    case kTokColonColon: case kTokDot: case kTokArrow:
      parser_.nameSeparator(t);
      return true;
    case kTokDelete: case kTokEllipsis: case kTokGoto: case kTokNew: case kTokSizeof:
    case kTokStaticCast: case kTokThis: case kTokThrow: case kTokTypename: case kTokCdecl:
    case kTokStdcall:
      parser_.keywordLeaf(t);
      return true;
    case kTokComma:
      parser_.separator(t);
      return true;
    case kTokConst: case kTokExtern: case kTokMutable: case kTokStatic: case kTokVolatile:
    case kTokOverride:
      parser_.modifierLeaf(t);
      return true;
    // In C++ `<` and `>` are comparisons or the brackets of a template argument list, which the id
    // alone does not tell, so both have parser calls of their own, apart from the operator list
    // below.
    case kTokGreater:
      parser_.greater(t);
      return true;
    case kTokIdentifier:
      onIdentifier(t);
      return true;
    case kTokLess:
      parser_.less(t);
      return true;
    case kTokTilde:
      parser_.nameSeparator(t);
      return true;
    // Sorted by id, not by meaning: `*` and `&` come here from an expression and from a declarator
    // such as `int *p` alike.
    case kTokPlusAssign: case kTokAmp: case kTokAndAnd: case kTokAmpAssign: case kTokAt:
    case kTokMinusMinus: case kTokSlash: case kTokSlashAssign: case kTokEqual:
    case kTokGreaterEqual: case kTokPlusPlus: case kTokPipeAssign: case kTokLessEqual:
    case kTokShiftLeft: case kTokShiftLeftAssign: case kTokMinus: case kTokPercent:
    case kTokPercentAssign: case kTokStar: case kTokStarAssign: case kTokNotEqual: case kTokNot:
    case kTokPipe: case kTokOrOr: case kTokPlus: case kTokQuestion: case kTokShiftRight:
    case kTokShiftRightAssign: case kTokMinusAssign: case kTokCaretAssign:
      parser_.operatorLeaf(t);
      return true;
    case kTokLeftParen:
      parser_.openGroup(t);
      return true;
    case kTokLeftBracket:
      parser_.openBracket(t);
      return true;
    case kTokOperator:
      parser_.operatorWord(t);
      return true;
    case kTokCaret:
      parser_.caret(t);
      return true;
    case kTokUsing:
      parser_.usingLeaf(t);
      return true;
    // Blanks and comments make no leaf but must still count as handled, or the parser would report
    // them as tokens no level takes.
    case kTokWhitespace: case kTokLineComment: case kTokCommentOpen: case kTokCommentClose:
    case kTokCommentText:
      return true;
    default:
      return false;
  }
}

// The qualified call runs the expression level's switch itself; a plain handleToken(t) would
// dispatch back to the most derived class and recurse without end. Hooks called inside that switch
// are still virtual and reach the overrides.
bool BlockHandler::handleToken(Token* t) {
  if (ExpressionHandler::handleToken(t)) return true;
  switch (t->id) {
    case kTokRightBrace:
      onCloseBrace(t);
      return true;
    case kTokFriend:
      parser_.keywordLeaf(t);
      return true;
    case kTokLeftBrace:
      onOpenBrace(t);
      return true;
    case kTokRegister:
      parser_.headLeaf(t);
      return true;
    case kTokSemicolon:
      onSemicolon(t);
      return true;
    case kTokTemplate:
      parser_.startTemplate(t);
      return true;
    case kTokTypedef:
      parser_.keywordLeaf(t);
      return true;
    default:
      return false;
  }
}

bool DeclarationHandler::handleToken(Token* t) {
  if (BlockHandler::handleToken(t)) return true;
  switch (t->id) {
    case kTokClass: case kTokEnum: case kTokNamespace: case kTokStruct: case kTokUnion:
    case kTokAspect: case kTokInterface:
      parser_.headLeaf(t);
      return true;
    case kTokPrivate: case kTokProtected: case kTokPublic: case kTokMixin:
      parser_.accessLeaf(t);
      return true;
    case kTokRefines:
      parser_.headLeaf(t);
      return true;
    // Swallowed without a leaf; the names after them arrive as tokens of their own.
    case kTokExtends: case kTokImplements:
      return true;
    default:
      return false;
  }
}

// FunctionBodyHandler derives from the declaration level, not from this one, so `virtual`,
// `inline` and `explicit` are declined there.
bool MemberHandler::handleToken(Token* t) {
  if (DeclarationHandler::handleToken(t)) return true;
  switch (t->id) {
    case kTokExplicit: case kTokInline: case kTokVirtual:
      parser_.modifierLeaf(t);
      return true;
    default:
      return false;
  }
}

bool ClassBodyHandler::handleToken(Token* t) {
  if (MemberHandler::handleToken(t)) return true;
  if (t->id == kTokSuper) {
    parser_.headLeaf(t);
    return true;
  }
  return false;
}

bool AspectBodyHandler::handleToken(Token* t) {
  if (ClassBodyHandler::handleToken(t)) return true;
  if (t->id == kTokAdvice || t->id == kTokPointcut) {
    parser_.modifierLeaf(t);
    return true;
  }
  return false;
}

// Files branch off at the member level, so `super` and the aspect words are declined here.
bool FileHandler::handleToken(Token* t) {
  if (MemberHandler::handleToken(t)) return true;
  if (t->id == kTokImport) {
    parser_.skipImport(t);
    return true;
  }
  return false;
}

bool FunctionBodyHandler::handleToken(Token* t) {
  if (DeclarationHandler::handleToken(t)) return true;
  switch (t->id) {
    case kTokAsm: case kTokSuper:
      parser_.headLeaf(t);
      return true;
    case kTokBreak: case kTokCase: case kTokCatch: case kTokConstCast: case kTokContinue:
    // `default` gets this far only when it does not follow an assignment.
    case kTokDefault: case kTokDo: case kTokSwitch: case kTokTry: case kTokWhile:
    case kTokElse: case kTokFor: case kTokIf: case kTokReturn:
      parser_.keywordLeaf(t);
      return true;
    default:
      return false;
  }
}

}  // namespace vexa
