// FuncBodyParser: one pass over a method body, handing the places the
// generator rewrites to its callbacks and reporting bad super calls.
#include "frontend/func_body_parser.h"

#include <mutex>

#include "core/hash_map.h"
#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/module_sources.h"
#include "frontend/syntax_node.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

namespace {

HashMap<bool>& registeredNames() {
  static HashMap<bool> names;
  return names;
}

// Classes are composed on several threads; each generator registers its
// names and every body scanner asks for them.
std::mutex& registeredNamesLock() {
  static std::mutex lock;
  return lock;
}

bool isWhitespace(const Token* t) { return t->id == kTokWhitespace; }

// Preprocessor words and directives reuse small ids; only other tokens
// are taken by their id.
bool isOrdinary(const Token* t) {
  return t->kind != TokenKind::preprocessor && t->kind != TokenKind::directive &&
         t->kind != TokenKind::macroOperator;
}

bool is(const Token* t, int32_t id) { return t && t->id == id && isOrdinary(t); }

bool isCppBased(int32_t languageKind) {
  return languageKind == kLanguageCpp || languageKind == kLanguageAspect;
}

// The name of the method being written: its record's simple name, else
// the declarator's name token.
const char* methodName(const FunctionDefinition* d) {
  if (!d || !d->declaration) return "";
  const FunctionDeclaration* decl = d->declaration;
  if (decl->record && decl->record->name) return decl->record->name->text;
  return decl->nameToken ? decl->nameToken->text.Text() : "";
}

// A refined definition is private when its declaration stands in a class
// body under a private label. A function declared outside any class has
// no access of its own, whatever label the parser left on it.
bool isPrivate(const FunctionRecord* f) {
  const FunctionDeclaration* decl = f->declaration;
  if (!decl || decl->access != kAccessPrivate || !decl->owner) return false;
  for (const FunctionDeclaration* d : decl->owner->declarations)
    if (d == decl) return true;
  return false;
}

}  // namespace

OperatorName readOperatorName(Token* operatorToken, const Token* end) {
  OperatorName name;
  if (!operatorToken || operatorToken->id != kTokOperator) return name;
  String text(operatorToken->text.Text(), operatorToken->text.Length());
  Token* last = operatorToken;
  bool call = false;
  for (Token* t = operatorToken == end ? nullptr : operatorToken->nextToken(); t;
       t = t == end ? nullptr : t->nextToken()) {
    if (isWhitespace(t) || t->isComment()) continue;
    if (t->id == kTokLeftParen) {
      if (last != operatorToken) break;  // the parameter list
      call = true;
    } else if (call) {
      if (t->id != kTokRightParen) return name;
      text += ")";
      last = t;
      break;
    } else if (t->id == kTokSemicolon || t->id == kTokLeftBrace) {
      return name;
    }
    if (last->isWord() && t->isWord()) text += " ";
    text.Append(t->text.Text(), t->text.Length());
    last = t;
  }
  if (last == operatorToken) return name;
  name.text = text;
  name.last = last;
  return name;
}

FuncBodyParser::FuncBodyParser(FunctionDefinition* definition, FuncBodyCallbacks& receiver,
                               int32_t languageKind, const FunctionTable* methods)
    : FuncBodyParser(definition, receiver, languageKind, methods, nullptr, nullptr) {
  if (definition && definition->body) {
    first = definition->body->open()->nextToken();
    last = definition->body->close;
  }
}

FuncBodyParser::FuncBodyParser(FunctionDefinition* definition, FuncBodyCallbacks& receiver,
                               int32_t languageKind, const FunctionTable* methods, Token* first,
                               Token* last)
    : reportNew(receiver.reportNew),
      reportOwnCalls(receiver.reportOwnCalls),
      receiver(receiver),
      definition(definition),
      refined(definition && definition->declaration && definition->declaration->record
                  ? definition->declaration->record->previous
                  : nullptr),
      first(first),
      last(last),
      superSeparator(isCppBased(languageKind) ? kTokColonColon : kTokDot),
      memberAccess(isCppBased(languageKind) ? kTokArrow : kTokDot),
      methods(methods) {}

void FuncBodyParser::registerName(const char* name) {
  std::lock_guard<std::mutex> guard(registeredNamesLock());
  if (!registeredNames().Contains(name)) registeredNames().Slot(name) = true;
}

bool FuncBodyParser::isRegisteredName(const char* name) {
  std::lock_guard<std::mutex> guard(registeredNamesLock());
  return registeredNames().Contains(name);
}

Token* FuncBodyParser::following(Token* t) const {
  if (t == last) return nullptr;
  return t->nextToken();
}

Token* FuncBodyParser::followingSignificant(Token* t) const {
  for (Token* n = following(t); n; n = following(n))
    if (!isWhitespace(n)) return n;
  return nullptr;
}

void FuncBodyParser::remember(Token* t) {
  if (isWhitespace(t)) return;
  prev2_ = prev1_;
  prev1_ = t;
}

bool FuncBodyParser::scan() {
  // Without a closing brace (a body cut off at the end of its file) the
  // pass runs to the end of the list.
  if (!first) return false;
  if (last && first->_belonging_to != last->_belonging_to) return true;
  prev1_ = prev2_ = nullptr;
  for (Token* t = first; t;) {
    Token* handled = t;
    if (isOrdinary(t)) {
      switch (t->id) {
        case kTokSuper: handled = onSuper(t); break;
        case kTokThis: handled = onThisToken(t); break;
        case kTokIdentifier: onIdentifier(t); break;
        case kTokNew: handled = onNewToken(t); break;
        case kTokGreater: onGreater(t); break;
        default: break;
      }
    }
    if (handled == t) remember(t);
    t = following(handled);
  }
  return true;
}

Token* FuncBodyParser::onSuper(Token* t) {
  Token* separator = following(t);
  if (!is(separator, superSeparator)) return t;
  Token* name = following(separator);
  // super::operator()(x): the operator's name is its tokens up to the
  // argument list.
  OperatorName op;
  if (is(name, kTokOperator)) {
    op = readOperatorName(name, last);
    if (op.text.IsEmpty()) return t;
  } else if (!is(name, kTokIdentifier)) {
    return t;
  }
  String called = op.text.IsEmpty() ? String(name->text.Text(), name->text.Length()) : op.text;
  if (called == methodName(definition)) {
    if (refined && isPrivate(refined)) {
      String text("refinement of private method ");
      text += called;
      text += ". see declaration of refined method: ";
      const FunctionDeclaration* decl = refined->declaration;
      const Token* at = decl->nameToken ? decl->nameToken : decl->first();
      if (at && at->location) {
        text += at->location->file.Text();
        text += ":";
        text.AppendNumber(at->location->line);
      }
      reportAt(text, name);
    } else {
      receiver.onSuperCall(t, separator, name);
      // The receiver may have taken super and its separator out of the
      // list; only the name is known to stay.
      prev2_ = nullptr;
      prev1_ = op.last ? op.last : name;
      return op.last ? op.last : name;
    }
  } else {
    String text("invalid call to super::");
    text += called;
    reportAt(text, name);
  }
  prev2_ = separator;
  prev1_ = op.last ? op.last : name;
  return op.last ? op.last : name;
}

Token* FuncBodyParser::onThisToken(Token* t) {
  // this -> name ( with nothing between them is a call of an own method.
  Token* arrow = following(t);
  Token* name = is(arrow, kTokArrow) ? following(arrow) : nullptr;
  Token* paren = is(name, kTokIdentifier) ? following(name) : nullptr;
  if (is(paren, kTokLeftParen)) {
    receiver.onMemberCall(t, name);
  } else {
    receiver.onThis(t);
  }
  // What was looked at after `this` is consumed.
  Token* lastSeen = paren ? paren : name ? name : arrow;
  remember(t);
  for (Token* s = following(t); s && lastSeen; s = following(s)) {
    remember(s);
    if (s == lastSeen) break;
  }
  return lastSeen ? lastSeen : t;
}

void FuncBodyParser::onIdentifier(Token* t) {
  if (!reportOwnCalls || !methods) return;
  Token* next = followingSignificant(t);
  if (!next) return;
  if (is(prev1_, kTokColonColon) && prev2_) {
    if (receiver.hasStaticMethod(prev2_->text.Text(), t->text.Text()))
      receiver.onStaticCall(prev2_, t, next);
    return;
  }
  if (is(prev1_, kTokDot) || is(prev1_, kTokArrow) || is(prev1_, kTokArrowStar)) return;
  if (methods->find(internName(t->text.Text()), kFunctionOrdinary, false, nullptr))
    receiver.onMemberCall(nullptr, t);
}

Token* FuncBodyParser::onNewToken(Token* t) {
  if (!reportNew) return t;
  Token* type = followingSignificant(t);
  if (!type) return t;
  remember(t);
  receiver.onNew(t, type);
  remember(type);
  return type;
}

void FuncBodyParser::onGreater(Token* t) {
  if (!is(prev2_, kTokLess) || !prev1_ || !isRegisteredName(prev1_->text.Text())) return;
  prev2_->text = DString("");
  t->text = DString("");
  receiver.onProductLineType(prev1_);
}

void FuncBodyParser::reportAt(const String& text, const Token* at) const {
  LogWriter::reportErrorAt(text.Text(), at->location.Get());
}

}  // namespace vexa
