// Parser: the actions that change scopes and finish declarations: class
// heads and their bases, braces, ";" and ":", function declarations and
// definitions, data members and namespaces.
#include <cstring>

#include "diagnostics/gnu_format.h"
#include "diagnostics/log_writer.h"
#include "frontend/parameter_list.h"
#include "frontend/parser.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/token_text.h"
#include "platform/console.h"

namespace vexa {

namespace {

// An aspect counts as a class key too, so it goes through the same head machine as a class;
// openClass later reads the key again to choose the scope kind.
bool isClassKey(int32_t id) {
  return id == kTokClass || id == kTokStruct || id == kTokInterface || id == kTokAspect;
}

// Accepts null because callers pass the previous significant token, which is missing at the start
// of a file.
bool isAccessWord(const Token* t) {
  return t && (t->id == kTokPublic || t->id == kTokPrivate || t->id == kTokProtected ||
               t->id == kTokMixin);
}

// The offset just after the last top-level "::" of a name, or 0.
uint32_t simpleNameStart(const char* s) {
  // Example: in "A::B<C::D>::f" the first "::" moves the start to 3, the one between "<" and ">"
  // is passed over because angle is 1, and the last moves it to 12, where "f" begins.
  uint32_t start = 0;
  int32_t angle = 0;
  for (uint32_t i = 0; s[i]; ++i) {
    char c = s[i];
    if (c == '<') ++angle;
    else if (c == '>' && angle > 0) --angle;
    else if (c == ':' && s[i + 1] == ':' && angle == 0) {
      // Once the component is an operator name, a later "::" belongs to the type it converts to:
      // "X::operator A::B" gives 3, the start of "operator", not the start of "B".
      if (strncmp(s + start, "operator", 8) == 0 && i >= start + 8) break;
      start = i + 2;
      ++i;
    }
  }
  return start;
}

// The token that closes the group opened at `open`, or null when there is
// none before `end`.
Token* skipGroup(Token* open, const Token* end, int32_t openId, int32_t closeId) {
  // The scan begins on the opening token itself, so depth is 1 after the first step. For "[[x]]"
  // it runs 1, 2, 1, 0 and the second "]" is returned.
  int32_t depth = 0;
  for (Token* t = open; t && t != end; t = t->nextToken()) {
    if (t->id == openId) ++depth;
    else if (t->id == closeId && --depth == 0) return t;
  }
  return nullptr;
}

// The last component of a qualifier such as "A::B::" (without the colons).
String lastComponent(const String& qualifier) {
  // Example: "A::B<int>::" loses its trailing colons, is cut at 3 to "B<int>", and then at the "<"
  // to "B", the form in which classes are looked up and compared with constructor names.
  String q = qualifier;
  if (q.EndsWith("::")) q = q.Left(q.Length() - 2);
  uint32_t start = simpleNameStart(q.Text());
  String c = q.Mid(start);
  int32_t angle = c.FindLast("<");  // "X<T>" names the class X
  if (angle > 0 && c.EndsWith(">")) c = c.Left(static_cast<uint32_t>(angle));
  return c;
}

}  // namespace

// ---- class heads ---------------------------------------------------------

void Parser::headLeaf(Token* t) {
  leaf(kNodeHead, t);
  DeclarationShape& d = state_.declaration;
  if (isClassKey(t->id)) {
    restartAfterMacro(t);
    d.classKeySeen = true;
    // In "enum class E" the class word belongs to the enum, so no class head is started and the
    // brace that follows opens no class.
    if (!d.enumSeen) {
      ClassHead& h = state_.head;
      h.reset();
      h.state = kHeadKey;
      h.key = t;
      // "refines class X": the refines word is the declaration-head word
      // just before; an access word may stand before either.
      if (d.lastHead && d.lastHead->id == kTokRefines) h.refines = d.lastHead;
      Token* before = previousSignificant(h.refines ? h.refines : t);
      if (isAccessWord(before)) h.access = before;
      // The head gathers its name separately in h.name; words read before the key must not run
      // into it or come back as the declaration's name.
      state_.pendingName.clear();
    }
  } else {
    switch (t->id) {
      case kTokEnum: d.enumSeen = true; break;
      case kTokNamespace: d.namespaceKey = t; break;
      case kTokRefines: d.refinesToken = t; break;
      case kTokAsm: d.asmSeen = true; break;
      default: break;
    }
  }
  // Set last, because the class-key branch above needs the head word before this one to recognise
  // "refines class X".
  d.lastHead = t;
}

// Leaves the head machine without opening a class. With keepNameAsPending the gathered name goes
// back to the ordinary name handling, so in "struct stat st" the word "stat" is still treated as a
// name, here that of a type. openClass is what adds a class to the model, so a head dropped at ";"
// after its colon adds none.
void Parser::cancelHead(bool keepNameAsPending) {
  ClassHead& h = state_.head;
  if (keepNameAsPending && !h.name.isEmpty()) state_.pendingName = h.name;
  h.reset();
}

// Runs at the ":" of a head with bases, or from openClass when there were none. The node is kept
// in h.node so that openClass does not build a second one. The head must already have its key and
// a name.
ClassNode* Parser::makeClassNode() {
  ClassHead& h = state_.head;
  auto* name = model_->make<NameNode>(h.name.first, h.name.last, internName(h.name.text.Text()),
                                      kNodeClassName);
  state_.remember(name);
  auto* c = model_->make<ClassNode>(h.key, name);
  c->refinesToken = h.refines;
  c->refines = h.refines != nullptr;
  c->accessToken = h.access;
  state_.remember(c);
  h.node = c;
  return c;
}

// Called at each "," between bases and at the "{". An empty base name adds nothing, so a stray
// comma is harmless, but the per-base fields are cleared in either case for the next base. The
// node starts at the first access word or "virtual", while its name holds just the words after
// them.
void Parser::finishBase() {
  ClassHead& h = state_.head;
  if (!h.baseName.isEmpty() && h.node) {
    ClassNode* c = h.node;
    if (!c->baseList) {
      c->baseList = model_->make<SyntaxNode>(kNodeBaseList, h.colon);
      c->baseList->separator = ",";
      c->addChild(c->baseList);
    }
    auto* b = model_->make<BaseNode>(h.baseFirst ? h.baseFirst : h.baseName.first, h.baseName.last,
                                     h.baseAccess ? h.baseAccess : kAccessPrivate,
                                     internName(h.baseName.text.Text()));
    c->baseList->addChild(b);
    c->bases.Append(b);
    state_.remember(b);
  }
  h.baseAccess = 0;
  h.baseFirst = nullptr;
  h.baseName.clear();
  h.angle = 0;
}

// The class head machine; true when it took the token.
bool Parser::headToken(Token* t) {
  ClassHead& h = state_.head;
  int32_t id = t->id;
  // These three tokens get past the bracket, "(" and "<" counting below, so an unbalanced group in
  // a head cannot swallow the rest of the file.
  bool ends = id == kTokSemicolon || id == kTokRightBrace || id == kTokLeftBrace;
  if ((h.state == kHeadKey || h.state == kHeadName) && !ends) {
    // An attribute before or after the name ("class [[nodiscard]] X"):
    // nothing inside it is part of the head.
    if (id == kTokLeftBracket) {
      // For "[[nodiscard]]" the count runs 1, 2, 1, 0; the next word is then read as part of the
      // head again.
      ++h.brackets;
      return true;
    }
    if (h.brackets > 0) {
      if (id == kTokRightBracket) --h.brackets;
      return true;
    }
  }
  switch (h.state) {
    case kHeadKey:
      if (h.parens > 0 && !ends) {
        if (id == kTokLeftParen) ++h.parens;
        else if (id == kTokRightParen) --h.parens;
        return true;
      }
      if (id == kTokIdentifier) {
        // The first word is taken as the name for now. It may turn out to be a macro, which shows
        // when a "(" group or another word follows it.
        appendToName(h.name, t);
        h.state = kHeadName;
        return true;
      }
      if (id == kTokRightBracket) return true;
      // A "{" right after the key leaves the state at kHeadKey: openBrace needs to see an open
      // head there, or isInitializerBrace could take the brace for an initialiser.
      if (id != kTokLeftBrace) cancelHead(false);
      return false;

    case kHeadName:
      if (h.parens > 0 && !ends) {
        // "class MACRO(...) Name": the word before the group was no name.
        if (id == kTokLeftParen) ++h.parens;
        else if (id == kTokRightParen && --h.parens == 0) {
          h.name.clear();
          h.state = kHeadKey;
        }
        return true;
      }
      if (h.angle > 0 && !ends) {
        if (id == kTokLess) ++h.angle;
        else if (id == kTokGreater) --h.angle;
        else if (id == kTokShiftRight) h.angle -= 2;
        // A ">>" closes two levels, so at depth 1 it would leave -1, and the next "<" would then
        // be miscounted.
        if (h.angle < 0) h.angle = 0;
        return true;
      }
      switch (id) {
        case kTokIdentifier:
          // The word is taken but not added, so "class X final" is still named X.
          if (t->text == "final") return true;
          if (h.name.last && h.name.last->id == kTokColonColon) {
            appendToName(h.name, t);
            return true;
          }
          if (h.name.first == h.name.last && looksLikeMacro(h.name.first)) {
            // "class GTEST_API_ Name": the capitals were a macro.
            h.name.clear();
            appendToName(h.name, t);
            return true;
          }
          cancelHead(true);  // "struct stat st": the head named a type
          return false;
        case kTokColonColon:
          appendToName(h.name, t);
          return true;
        case kTokLess:
          // Arguments after the name are skipped, not added: "class X<A<int>>" goes to depth 1, 2
          // and back to 0 at ">>", and the class is named X.
          h.angle = 1;
          return true;
        case kTokLeftParen:
          h.parens = 1;
          return true;
        case kTokColon:
          // The node has to exist before the first base is finished, since finishBase hangs the
          // base list on h.node.
          makeClassNode();
          h.colon = t;
          h.state = kHeadBases;
          return true;
        case kTokLeftBrace:
          return false;
        case kTokExtends:
        case kTokImplements:
          // What follows extends or implements is passed over up to the "{"; no base nodes are
          // made from it.
          h.state = kHeadJava;
          return true;
        case kTokRightBracket:
          return true;
        default:
          cancelHead(true);
          return false;
      }

    case kHeadBases:
      if (id == kTokSemicolon || id == kTokRightBrace) {
        cancelHead(false);
        return false;
      }
      if (id == kTokLeftBrace) {
        // The last base has no comma after it. In "class D : public A, B {" A is finished at the
        // "," and B here, before openBrace opens the class.
        finishBase();
        return false;
      }
      // Inside template arguments each token is added to the base name, commas included, so "M<A,
      // B>" stays one base instead of being split at the comma.
      if (h.angle > 0) {
        if (id == kTokLess) ++h.angle;
        else if (id == kTokGreater) --h.angle;
        else if (id == kTokShiftRight) h.angle -= 2;
        if (h.angle < 0) h.angle = 0;
        appendToName(h.baseName, t);
        return true;
      }
      if (isAccessWord(t) && h.baseName.isEmpty()) {
        h.baseAccess = accessKindOf(t);
        // Keeps the earliest word, so "virtual public A" and "public virtual A" both start at
        // their first word.
        if (!h.baseFirst) h.baseFirst = t;
        return true;
      }
      if (id == kTokVirtual && h.baseName.isEmpty()) {
        if (!h.baseFirst) h.baseFirst = t;
        return true;
      }
      if (id == kTokComma) {
        finishBase();
        return true;
      }
      // There is no return here: the "<" itself must still be added to the name below.
      if (id == kTokLess && !h.baseName.isEmpty()) h.angle = 1;
      if (!h.baseFirst) h.baseFirst = t;
      appendToName(h.baseName, t);
      return true;

    case kHeadJava:
      if (id == kTokLeftBrace) return false;
      if (id == kTokSemicolon || id == kTokRightBrace) {
        cancelHead(false);
        return false;
      }
      return true;

    default:
      return false;
  }
}

// Turns a finished head into a class with an open body. The head must have a name. Its fields are
// used until the end, so it is reset last; the declaration itself is reset by openBrace after the
// return.
void Parser::openClass(Token* brace) {
  ClassHead& h = state_.head;
  ClassNode* c = h.node ? h.node : makeClassNode();
  c->baseColon = h.colon;
  c->body = model_->make<BlockNode>(kNodeBlock, brace);
  c->body->owner = c;
  c->addChild(c->body);
  // Read before currentClass is replaced below; for a nested class this links it to the class
  // around it.
  c->outer = state_.currentClass;
  model_->addClass(c);
  // The class joins the surrounding container, so this must come before its own body is pushed as
  // the innermost one.
  if (SyntaxNode* container = state_.container()) container->addChild(c);
  pushScope(h.key->id == kTokAspect ? kScopeAspect : kScopeClass, c);
  state_.scope()->names.Slot(c->nameText()) = true;
  state_.currentClass = c;
  // Members of a struct or interface are public until a label says else.
  state_.currentAccess = h.key->id == kTokClass ? kAccessPrivate : kAccessPublic;
  pushContainer(c->body);
  h.reset();
}

// ---- braces, ";" and ":" ---------------------------------------------------

void Parser::resetDeclaration() {
  // Drops all that was gathered for one declaration. It runs at ";", "{", "}" and access labels,
  // and it also zeroes the nesting counters so that an unclosed group cannot affect the next
  // declaration.
  state_.declaration.reset();
  state_.pendingName.clear();
  state_.groupDepth = 0;
  state_.bracketDepth = 0;
  state_.openGroup = nullptr;
  state_.templateDepth = 0;
  state_.templateIntoName = false;
  state_.operatorState = 0;
}

void Parser::colon(Token* t) {
  Token* before = state_.lastSignificant;
  // The label ends here, and without the reset its words would become the start of the next
  // member's declaration.
  if (isAccessWord(before)) {  // an access label
    resetDeclaration();
    return;
  }
  DeclarationShape& d = state_.declaration;
  int32_t kind = state_.scopeKind();
  bool declarationScope = kind == kScopeFile || kind == kScopeNamespace || kind == kScopeClass ||
                          kind == kScopeAspect;
  // A closed "(" group before ":" marks a constructor, but not after "=": in "int x = f(a) ? b :
  // c" the colon is part of an expression. Function bodies are no declaration scope, so labels and
  // "?:" in them fall through to a plain operator leaf.
  if (declarationScope && d.group && d.groupClosed && !d.assignSeen && !d.newSeen &&
      !d.typedefSeen) {
    // A constructor's initialiser list: the declaration ends here, the body
    // follows after the skipped list.
    FunctionDeclaration* decl = makeDeclaration(t, true, !d.friendSeen);
    leaf(kNodeInitializerMarker, t);
    // The definition has no body yet. It waits in pendingDefinition until openBrace meets the
    // body's "{" and passes it to makeDefinition.
    auto* def = model_->make<FunctionDefinition>(decl, nullptr);
    def->initializerColon = t;
    state_.pendingDefinition = def;
    if (state_.skipInitialisers) skipInitialisers();
    return;
  }
  leaf(kNodeOperator, t);  // a bit-field, an enum base, a label
}

// A "{" that opens no scope and no block of the model but belongs to the
// declaration being read: a braced initialiser (int a{1}; v = {1, 2}), a
// lambda's body in an initialiser, or braces inside a "(" group (a default
// argument, a call's argument). Inside bodies braces are statements.
bool Parser::isMacroBlockBrace(const Token* brace) const {
  int32_t kind = state_.scopeKind();
  if (kind != kScopeFile && kind != kScopeNamespace) return false;
  if (state_.head.state != kHeadNone || state_.pendingDefinition) return false;
  const DeclarationShape& d = state_.declaration;
  Token* name = d.first;
  if (!name || name->kind != TokenKind::identifier || d.assignSeen || d.namespaceKey || d.classKeySeen ||
      d.enumSeen || d.typedefSeen || d.usingSeen)
    return false;
  Token* after = nextSignificant(name);
  if (after && after->id == kTokLeftParen) {
    int32_t depth = 0;
    for (Token* t = after; t && t != brace; t = t->nextToken()) {
      if (t->id == kTokLeftParen) ++depth;
      else if (t->id == kTokRightParen && --depth == 0) {
        after = nextSignificant(t);
        break;
      }
    }
  }
  return after == brace;
}

// A "{" that opens no scope and no block of the model but belongs to the
// declaration being read: a braced initialiser (int a{1}; v = {1, 2}), a
// lambda's body in an initialiser, or braces inside a "(" group (a default
// argument, a call's argument). Inside bodies braces are statements.
bool Parser::isInitializerBrace() const {
  int32_t kind = state_.scopeKind();
  if (kind == kScopeFunction || kind == kScopeAsm) return false;
  // An open class head or a waiting constructor definition claims the next brace as its body.
  if (state_.head.state != kHeadNone || state_.pendingDefinition) return false;
  if (state_.groupDepth > 0 || state_.bracketDepth > 0 || state_.templateDepth > 0) return true;
  const DeclarationShape& d = state_.declaration;
  if (d.namespaceKey || d.enumSeen || d.classKeySeen || d.asmSeen || d.lastHead) return false;
  if (d.assignSeen) return true;
  const Token* before = state_.lastSignificant;
  // "int a{1}" has a word before the brace and no group, so it is an initialiser. "void f()
  // noexcept {" has a group, so its brace is left to open the body.
  return !d.group && before && (before->id == kTokIdentifier || before->id == kTokGreater);
}

// Skips the balanced braces; the "}" is taken with them, so the
// declaration goes on after it as if they were one token.
void Parser::skipInitializerBrace() {
  skipBalanced(kTokLeftBrace, kTokRightBrace);
  // If the tokens ran out before the matching "}", the current token is something else and must
  // not be marked as taken.
  if (state_.current && state_.current->id == kTokRightBrace) state_.consumed = true;
}

void Parser::openBrace(Token* t) {
  if (isMacroBlockBrace(t)) {
    auto* b = model_->make<BlockNode>(kNodeBlock, t);
    b->macro = state_.declaration.first;
    state_.remember(b);
    if (SyntaxNode* container = state_.container()) container->addChild(b);
    pushContainer(b);
    state_.templateDepth = state_.groupDepth = state_.bracketDepth = 0;
    state_.openGroup = nullptr;
    state_.operatorState = 0;
    resetDeclaration();
    return;
  }
  if (isInitializerBrace()) {
    skipInitializerBrace();
    return;
  }
  state_.templateDepth = 0;
  state_.groupDepth = 0;
  state_.bracketDepth = 0;
  state_.openGroup = nullptr;
  state_.operatorState = 0;
  ClassHead& h = state_.head;
  DeclarationShape& d = state_.declaration;
  int32_t kind = state_.scopeKind();
  bool inBody = kind == kScopeFunction || kind == kScopeAsm;

  if (h.state != kHeadNone) {
    if (h.state != kHeadKey && !h.name.isEmpty()) {
      openClass(t);
      resetDeclaration();
      return;
    }
    cancelHead(false);  // an anonymous struct or union: a plain block
  }
  if (d.namespaceKey && !inBody) {
    openNamespace(t);
  } else if (state_.pendingDefinition) {
    makeDefinition(t, state_.pendingDefinition);
  } else if (!inBody && d.group && d.groupClosed && !d.assignSeen && !d.newSeen && !d.typedefSeen) {
    FunctionDeclaration* decl = makeDeclaration(t, true, !d.friendSeen);
    makeDefinition(t, model_->make<FunctionDefinition>(decl, nullptr));
  } else if (d.asmSeen) {
    auto* b = model_->make<BlockNode>(kNodeBlock, t);
    state_.remember(b);
    b->owner = b;
    if (SyntaxNode* container = state_.container()) container->addChild(b);
    pushScope(kScopeAsm, b);
    pushContainer(b);
  } else {
    auto* b = model_->make<BlockNode>(kNodeBlock, t);
    state_.remember(b);
    if (SyntaxNode* container = state_.container()) container->addChild(b);
    pushContainer(b);
  }
  resetDeclaration();
}

void Parser::closeBrace(Token* t) {
  if (state_.head.state != kHeadNone) cancelHead(false);
  state_.pendingDefinition = nullptr;
  resetDeclaration();
  if (state_.containers.Count() <= 1) return;  // a stray "}" at file level
  SyntaxNode* c = state_.containers.Last();
  state_.containers.Remove(state_.containers.Count() - 1, 1);
  auto* block = static_cast<BlockNode*>(c);
  block->close = t;
  SyntaxNode* owner = block->owner;
  if (!owner) return;
  Scope* scope = state_.scope();
  if (!scope || scope->owner != owner) return;
  popScope();
  if (owner->kind == kNodeClass) semicolonCheck(static_cast<ClassNode*>(owner), t);
  else if (owner->kind == kNodeDefinition) state_.currentFunction = nullptr;
}

// After a class body: the next significant token must be ";" or a name
// (a variable of the class type), except in Java-like files.
void Parser::semicolonCheck(const ClassNode* c, const Token* close) {
  skipToId(kTokEnd, true);
  if (state_.isJavaLike) return;
  Token* next = stream_->current();
  if (next && (next->id == kTokSemicolon || next->id == kTokIdentifier)) return;
  String text;
  if (next && next->id == kTokRightBrace) {
    // One "}" too many inside the body closed the class early.
    text = "'}' closes nothing: the body of class '";
    text += c->nameText();
    text += "' ended with the '}' at line ";
    text.AppendNumber(close->line());
    text += "; remove one '}'";
    reportErrorAt(next, text.Text());
    return;
  }
  text = "missing semicolon after the body of class '";
  text += c->nameText();
  text += "': write '};'";
  reportErrorAt(close, text.Text());
}

void Parser::semicolon(Token* t) {
  if (state_.head.state != kHeadNone) cancelHead(false);  // a forward declaration
  state_.pendingDefinition = nullptr;
  DeclarationShape& d = state_.declaration;
  // A closed "(" group makes a function declaration in any scope outside bodies. Without a group,
  // a data member is recorded in class and aspect bodies, while a variable at file or namespace
  // level is not.
  int32_t kind = state_.scopeKind();
  bool inBody = kind == kScopeFunction || kind == kScopeAsm;
  if (!inBody && d.group && d.groupClosed && !d.newSeen && !d.typedefSeen && !d.usingSeen &&
      !d.assignSeen) {
    makeDeclaration(t, false, !d.friendSeen);
  } else if ((kind == kScopeClass || kind == kScopeAspect) && !d.typedefSeen && !d.usingSeen &&
             !d.friendSeen && !d.classKeySeen && !d.enumSeen && !d.namespaceKey && !d.group) {
    recordVariable(t);
  }
  resetDeclaration();
}

// ---- declarations and definitions ---------------------------------------

FunctionDeclaration* Parser::makeDeclaration(Token* terminator, bool forDefinition, bool registerIt) {
  DeclarationShape& d = state_.declaration;
  NameNode* n = d.name;
  GroupNode* g = d.group;
  auto* decl = model_->make<FunctionDeclaration>(d.first ? d.first : n->token);
  state_.remember(decl);
  decl->name = n;
  decl->nameToken = n->last;
  decl->addChild(n);

  const char* written = n->text();
  uint32_t cut = simpleNameStart(written);
  String simple(written + cut);
  String qualifier(written, cut);

  // The type in front of the name.
  Token* typeFirst = d.first;
  if (typeFirst && typeFirst != n->token) {
    Token* typeLast = previousSignificant(n->token);
    decl->returnType = readType(typeFirst, typeLast);
  } else {
    decl->returnType = readType(nullptr, nullptr);
  }
  decl->hasReturnType = !decl->returnType.isUnnamed();

  // The parameters, and what follows them up to the terminator.
  Signature signature;
  readParameters(*g, *model_, signature);
  decl->modifiers = d.modifiers;
  bool isConstMember = false;
  if (g->close) {
    // The object's qualifiers: cv and "&" or "&&" between the list and a
    // trailing return type, "=", "{" or ";".
    int32_t depth = 0;
    for (Token* t = g->close->nextToken(); t && t != terminator; t = t->nextToken()) {
      if (t->id == kTokLeftParen || t->id == kTokLeftBracket) ++depth;
      else if ((t->id == kTokRightParen || t->id == kTokRightBracket) && depth > 0) --depth;
      else if (depth > 0) continue;
      else if (t->id == kTokArrow || t->id == kTokAssign) break;  // "-> const T&" is the return type
      else if (t->id == kTokConst) isConstMember = true;
      else if (t->id == kTokVolatile) signature.volatileMember = true;
      else if (t->id == kTokAmp) signature.refQualifier = kRefLvalue;
      else if (t->id == kTokAndAnd) signature.refQualifier = kRefRvalue;
    }
  }
  signature.constMember = isConstMember;
  decl->access = state_.currentAccess;
  decl->terminator = terminator;
  decl->last = previousSignificant(terminator);

  int32_t kind = kFunctionOrdinary;
  uint32_t flags = 0;
  for (Token* m : decl->modifiers) {
    if (m->id == kTokPointcut) kind = kFunctionPointcut;
    else if (m->id == kTokAdvice) kind = kFunctionAdvice;
    else if (m->id == kTokInline) flags |= kFunctionInline;
  }
  if (isConstMember) flags |= kFunctionConst;
  if (decl->returnType.isVirtual) flags |= kFunctionVirtual;
  if (decl->returnType.isStatic) flags |= kFunctionStatic;
  if (decl->returnType.isInline) flags |= kFunctionInline;

  // The owner: the class whose body this is, or the class the qualifier
  // names (in this file or in the module's header).
  int32_t scopeKind = state_.scopeKind();
  bool inClass = scopeKind == kScopeClass || scopeKind == kScopeAspect;
  ClassNode* owner = inClass ? state_.currentClass : nullptr;
  if (!owner && !qualifier.IsEmpty()) {
    String className = lastComponent(qualifier);
    owner = model_->findClass(className.Text());
    if (!owner && context_) owner = context_->findClass(className.Text());
  }
  FunctionTable& records = owner ? owner->functions
                                    : state_.currentNamespace ? state_.currentNamespace->functions
                                                              : model_->freeFunctions;
  NameRecord* simpleName = internName(simple.Text());
  FunctionRecord* r = records.find(simpleName, kind, forDefinition, &signature);
  decl->separateDeclaration = r && r->declaration;
  if (!r) {
    r = model_->makeRecord();
    r->name = simpleName;
    r->signature = signature;
    if (registerIt) records.add(r);
  }
  r->kind = kind;
  r->flags |= flags;
  if (inClass) r->access = state_.currentAccess;
  String className = owner ? lastComponent(String(owner->nameText())) : lastComponent(qualifier);
  r->isDestructor = simple.StartsWith("~");
  r->isConstructor = !className.IsEmpty() && simple == className;
  if (!r->declaration) r->declaration = decl;
  decl->record = r;
  decl->owner = owner;
  decl->ownerNamespace = state_.currentNamespace;
  decl->signature = model_->make<SignatureNode>(g, r);
  decl->signature->constMember = isConstMember;
  decl->signature->qualifiers = signature.qualifierText();
  decl->addChild(decl->signature);

  // Declarations of the class (or namespace) itself enter its lists; a
  // definition written outside its class only enters the definitions.
  if (registerIt && (inClass || !forDefinition)) {
    if (owner) {
      owner->declarations.Append(decl);
      owner->members.Append(decl);
    } else if (state_.currentNamespace) {
      state_.currentNamespace->declarations.Append(decl);
    }
    model_->declarations.Append(decl);
    if (Scope* s = state_.scope()) s->names.Slot(simpleName->text) = true;
  }
  decl->registered = registerIt;
  return decl;
}

namespace {

// Whether a function defined outside a class is one that every unit
// including the file may define: a template, or inline, constexpr or
// consteval (written so, or by a macro named so). Such a definition needs
// no declaration of its own.
bool definedForEveryUnit(const FunctionDeclaration* decl) {
  Token* from = decl->nameToken ? decl->nameToken : decl->first();
  for (Token* t = from ? previousSignificant(from) : nullptr; t; t = previousSignificant(t)) {
    if (t->id == kTokSemicolon || t->id == kTokLeftBrace || t->id == kTokRightBrace) break;
    if (t->id == kTokTemplate || t->id == kTokInline) return true;
    if (t->kind == TokenKind::identifier && (t->text == "constexpr" || t->text == "consteval")) return true;
    // A macro that makes it so by its name (FMT_CONSTEXPR, TOML_ALWAYS_INLINE).
    if (t->kind == TokenKind::identifier && (strstr(t->text.Text(), "INLINE") || strstr(t->text.Text(), "CONSTEXPR"))) {
      bool caps = true;
      for (const char* p = t->text.Text(); *p; ++p)
        if (*p >= 'a' && *p <= 'z') caps = false;
      if (caps) return true;
    }
  }
  return false;
}

}  // namespace

void Parser::makeDefinition(Token* brace, FunctionDefinition* def) {
  auto* body = model_->make<BlockNode>(kNodeBlock, brace);
  body->owner = def;
  def->body = body;
  def->children[1] = body;
  body->parent = def;
  FunctionDeclaration* decl = def->declaration;
  def->owner = decl->owner;
  decl->definition = def;
  FunctionRecord* r = decl->record;
  if (decl->registered) {
    if (!r->definition) r->definition = def;
    if (def->owner) def->owner->definitions.Append(def);
    model_->definitions.Append(def);
    int32_t kind = state_.scopeKind();
    if ((kind == kScopeFile || kind == kScopeNamespace) && !decl->separateDeclaration &&
        !definedForEveryUnit(decl)) {
      String text("definition of ");
      text += decl->nameText();
      text += " without declaration";
      LogWriter::logOnly("warning", text.Text(), state_.fileName ? state_.fileName->text : nullptr, brace->line());
      // The GNU form goes to standard error as a line of its own; the
      // usual form continues the file's progress line.
      if (gnuDiagnostics()) {
        String s = gnuMessageLine(state_.fileName ? state_.fileName->text : "", brace->line(), "warning", text.Text());
        fputs(s.Text(), Console::err());
      } else {
        String s(": warning: ");
        s += text;
        fputs(s.Text(), Console::out());
      }
    }
  }
  if (SyntaxNode* container = state_.container()) container->addChild(def);
  state_.remember(def);
  state_.pendingDefinition = nullptr;
  pushScope(kScopeFunction, def);
  state_.currentFunction = def;
  pushContainer(body);
  if (state_.skipFunctionBodies) skipBalanced(kTokLeftBrace, kTokRightBrace);
}

// A data member: the last name before "=", "{", "(", "[", ":" or "," with
// a type in front of it.
void Parser::recordVariable(Token* terminator) {
  // Example: in "std::map<int, A> m = {}" the name moves from std to map, the words and the comma
  // inside "<" ">" are passed over, m becomes the name, and "=" stops the scan. The type is then
  // everything from std to ">".
  Token* first = state_.declaration.first;
  ClassNode* c = state_.currentClass;
  if (!first || !c || first == terminator) return;
  Token* name = nullptr;
  int32_t angle = 0;
  for (Token* t = first; t && t != terminator; t = t->nextToken()) {
    if (!isSignificant(t)) continue;
    int32_t id = t->id;
    // Attributes and specifiers with a group: [[maybe_unused]],
    // alignas(8), decltype(x); the name comes after them.
    Token* after = nullptr;
    // Two "[" in a row are needed, so the bracket in "int a[4]" is no attribute and ends the scan
    // below with a as the name.
    if (id == kTokLeftBracket && (after = nextSignificant(t)) && after->id == kTokLeftBracket) {
      t = skipGroup(t, terminator, kTokLeftBracket, kTokRightBracket);
      // An unclosed group ends the scan with the name found so far.
      if (!t) break;
      continue;
    }
    if (id == kTokIdentifier && isAttributeName(t->text.Text()) && (after = nextSignificant(t)) &&
        after->id == kTokLeftParen) {
      t = skipGroup(after, terminator, kTokLeftParen, kTokRightParen);
      if (!t) break;
      continue;
    }
    if (angle == 0 && (id == kTokAssign || id == kTokLeftBrace || id == kTokLeftParen ||
                       id == kTokLeftBracket || id == kTokColon || id == kTokComma))
      break;
    // In "map<int, vector<A>> m" the depth goes 1, 2 and back to 0 at ">>", so m is seen at the
    // top level.
    if (id == kTokLess) ++angle;
    else if (id == kTokGreater && angle > 0) --angle;
    else if (id == kTokShiftRight) angle = angle > 2 ? angle - 2 : 0;
    else if (id == kTokIdentifier && angle == 0) name = t;
  }
  // A lone word such as "X;" has no type in front of it and is no data member.
  if (!name || name == first) return;
  Token* typeLast = previousSignificant(name);
  auto* v = model_->make<VariableNode>(first, name, internName(name->text.Text()));
  v->type = readType(first, typeLast);
  // Tested before the variable enters the class's lists, so one without a readable type is left
  // out of them.
  if (v->type.isUnnamed()) return;
  v->access = state_.currentAccess;
  c->variables.Append(v);
  c->members.Append(v);
  state_.remember(v);
}

void Parser::openNamespace(Token* brace) {
  Token* key = state_.declaration.namespaceKey;
  // The name: the words and "::" right after the key.
  PendingName name;
  // Words and "::" must alternate, so "namespace a::b {" gives one namespace named "a::b", and a
  // second word right after a name ends it.
  for (Token* t = nextSignificant(key); t && t != brace; t = nextSignificant(t)) {
    if (t->id == kTokIdentifier && (name.isEmpty() || name.last->id == kTokColonColon)) {
      appendToName(name, t);
    } else if (t->id == kTokColonColon && !name.isEmpty() && name.last->id == kTokIdentifier) {
      appendToName(name, t);
    } else {
      break;
    }
  }
  auto* body = model_->make<BlockNode>(kNodeBlock, brace);
  state_.remember(body);
  // No scope is opened and currentNamespace stays as it is, so functions inside are recorded in
  // the surrounding namespace or among the free functions.
  if (name.isEmpty()) {  // an anonymous namespace is a plain block
    if (SyntaxNode* container = state_.container()) container->addChild(body);
    pushContainer(body);
    return;
  }
  auto* nameNode = model_->make<NameNode>(name.first, name.last, internName(name.text.Text()));
  state_.remember(nameNode);
  auto* ns = model_->make<NamespaceNode>(key, nameNode);
  ns->body = body;
  // Pairs the body with the scope pushed below, so that its "}" pops that scope.
  body->owner = ns;
  ns->addChild(body);
  state_.remember(ns);
  if (SyntaxNode* container = state_.container()) container->addChild(ns);
  pushScope(kScopeNamespace, ns);
  state_.currentNamespace = ns;
  pushContainer(body);
}

}  // namespace vexa
