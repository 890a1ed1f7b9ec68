// Parser: the parse loop, reading and skipping tokens, messages, and the
// actions for names, leaves, groups and template arguments.
#include "frontend/parser.h"

#include <cstring>

#include "diagnostics/gnu_format.h"
#include "diagnostics/log_writer.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/token_text.h"
#include "platform/console.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

bool hasNewline(const Token* t) { return memchr(t->text.Text(), '\n', t->text.Length()) != nullptr; }

bool endsWithNoCase(const char* s, const char* tail) {
  size_t n = strlen(s);
  size_t m = strlen(tail);
  if (m > n) return false;
  return strcasecmp(s + n - m, tail) == 0;
}

// Words that may follow a declarator's parameter list: specifiers, and
// macros spelled in capitals (which stand for specifiers in real headers).
bool isTrailingWord(const Token* t) {
  if (t->id != kTokIdentifier) return false;
  const char* s = t->text.Text();
  return !strcmp(s, "noexcept") || !strcmp(s, "final") || !strcmp(s, "__attribute__") ||
         !strcmp(s, "requires") || !strcmp(s, "__THROW") || !strcmp(s, "try") || looksLikeMacro(t);
}

}  // namespace

bool isAttributeName(const char* s) {
  static const char* const names[] = {"__attribute__", "__declspec", "alignas", "decltype",
                                      "noexcept", "__asm__", "__asm", "static_assert",
                                      "_Pragma", "__pragma"};
  for (const char* n : names)
    if (strcmp(s, n) == 0) return true;
  return false;
}

bool looksLikeMacro(const Token* t) {
  if (t->id != kTokIdentifier) return false;
  for (const char* p = t->text.Text(); *p; ++p)
    if (!((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_')) return false;
  return true;
}

int32_t accessKindOf(const Token* t) {
  switch (t->id) {
    case kTokPublic: return kAccessPublic;
    case kTokProtected: return kAccessProtected;
    case kTokMixin: return kAccessMixin;
    default: return kAccessPrivate;
  }
}


Parser::Parser()
    : fileHandler_(*this), classHandler_(*this), aspectHandler_(*this), functionHandler_(*this) {}

Parser::~Parser() = default;

FileModel* Parser::parse(Unit& unit, const FileModel* context) {
  const char* name = unit.hasName() ? unit.name().Text() : "";
  state_.reset();
  errorText_ = String();
  errorLine_ = 0;
  unit_ = &unit;
  state_.fileName = internName(name);
  state_.isJavaLike =
      endsWithNoCase(name, ".jak") || endsWithNoCase(name, ".cs") || endsWithNoCase(name, ".java");
  context_ = context;
  units_.clear();
  units_.push(&unit);
  TokenStream stream(units_);
  stream_ = &stream;
  if (observer_) observer_->startFile(name);

  Token* first = stream.current();
  if (!first) {
    stream_ = nullptr;
    return nullptr;
  }
  model_ = new FileModel();
  model_->unit = &unit;
  // Later steps insert text before everything through the anchor.
  Token* anchor = new Token(kTokWhitespace, TokenKind::whitespace, "");
  first->insertBefore(anchor);
  model_->anchor = anchor;
  Token* newline = new Token(kTokWhitespace, TokenKind::whitespace, "\n");
  first->insertBefore(newline);
  model_->fileNode = model_->make<BlockNode>(kNodeFile, newline);
  pushScope(kScopeFile, model_->fileNode);
  pushContainer(model_->fileNode);
  state_.remember(model_->fileNode);

  Token* lastRead = first;
  while (advance()) {
    Token* t = state_.current;
    lastRead = t;
    if (observer_) observer_->onToken(t);
    if (t->kind == TokenKind::preprocessor || t->kind == TokenKind::directive) continue;
    if (t->kind == TokenKind::whitespace || t->isComment()) continue;  // accepted, ignored
    // A byte the scanner could not read, reported there: no part of a
    // declaration.
    if (t->id == kTokUnknown) continue;
    if (!state_.declaration.first) state_.declaration.first = t;
    if (!absorb(t)) {
      if (!handlerFor(state_.scopeKind())->handleToken(t) && t->id != kTokLayer) reportUnhandled(t);
    }
    if (t->id != kTokTemplate) state_.declaration.templateExpected = false;
    if (nestedTooDeep()) reportErrorAt(t, "nested deeper than 1000 levels");
  }
  model_->lastToken = lastRead;
  model_->fileNode->close = lastRead;
  if (!state_.failed) checkBodiesClosed();

  stream_ = nullptr;
  FileModel* result = model_;
  model_ = nullptr;
  context_ = nullptr;
  if (state_.failed) {
    delete result;
    return nullptr;
  }
  return result;
}

// ---- reading -------------------------------------------------------------

void Parser::stepStream() {
  if (Token* t = stream_->current()) {
    state_.beforePrevious = state_.previous;
    state_.previous = t;
    if (isSignificant(t)) state_.lastSignificant = t;
  }
  stream_->step();
}

// The token at the stream position, after skipping a preprocessor line
// that starts there; it becomes current.
Token* Parser::streamToken() {
  Token* t = stream_->current();
  if (t && t->kind == TokenKind::preprocessor) {
    // A preprocessor line is never seen: skip to its line end.
    while (t && !(t->kind == TokenKind::whitespace && hasNewline(t))) {
      stream_->step();
      t = stream_->current();
    }
  }
  if (t) {
    state_.current = t;
    state_.currentId = t->id;
  }
  return t;
}

bool Parser::advance() {
  if (state_.failed) return false;
  if (state_.consumed) stepStream();
  else state_.consumed = true;
  return streamToken() != nullptr;
}

void Parser::skipToId(int32_t id, bool stopAtSignificant) {
  for (;;) {
    stepStream();
    Token* t = streamToken();
    if (!t) break;
    if (t->id == id && t->kind != TokenKind::directive) break;
    if (stopAtSignificant && isSignificant(t)) break;
  }
  state_.consumed = false;
}

void Parser::skipBalanced(int32_t open, int32_t close) {
  int32_t depth = 0;
  // The levels around count too: a body's blocks are as deep as they
  // stand in the file. Its own "{" is counted here, not as a container.
  int32_t outer = nestingLevels() - 1;
  for (Token* t = state_.current; t;) {
    if (t->kind != TokenKind::directive && !t->isComment()) {
      if (t->id == open && ++depth + outer > kMaxNesting) {
        reportErrorAt(t, "nested deeper than 1000 levels");
        break;
      }
      if (t->id == close && --depth <= 0) break;
    }
    stepStream();
    t = streamToken();
  }
  state_.consumed = false;
}

// From a constructor's ":" to the "{" of its body. An initialiser may be
// written with braces (a{1}); the body's "{" is the one that follows a
// finished initialiser.
void Parser::skipInitialisers() {
  int32_t depth = 0;
  Token* previous = state_.current;
  for (;;) {
    stepStream();
    Token* t = streamToken();
    if (!t) break;
    if (!isSignificant(t)) continue;
    int32_t id = t->id;
    if (depth == 0) {
      if (id == kTokLeftBrace && (previous->id == kTokRightParen || previous->id == kTokRightBrace ||
                                  previous->id == kTokEllipsis))
        break;
      if (id == kTokSemicolon || id == kTokRightBrace) break;
    }
    if (id == kTokLeftParen || id == kTokLeftBrace || id == kTokLeftBracket) ++depth;
    else if ((id == kTokRightParen || id == kTokRightBrace || id == kTokRightBracket) && depth > 0) --depth;
    previous = t;
  }
  state_.consumed = false;
}

TokenHandler* Parser::handlerFor(int32_t kind) {
  switch (kind) {
    case kScopeClass: return &classHandler_;
    case kScopeAspect: return &aspectHandler_;
    case kScopeFunction:
    case kScopeAsm: return &functionHandler_;
    default: return &fileHandler_;
  }
}

// Tokens taken before the scope's handler sees them: the parts of an
// operator's name, template arguments, the inside of groups, class heads.
bool Parser::absorb(Token* t) {
  int32_t id = t->id;
  if (state_.operatorState) {
    if (id == kTokSemicolon || id == kTokLeftBrace || id == kTokRightBrace) {
      state_.operatorState = 0;
      return false;
    }
    operatorNamePart(t);
    return state_.operatorState != 0 || id != kTokLeftParen;
  }
  if (state_.templateDepth > 0) {
    if (id == kTokSemicolon || id == kTokLeftBrace || id == kTokRightBrace) {
      state_.templateDepth = 0;
      state_.templateIntoName = false;
      return false;
    }
    templateToken(t);
    return true;
  }
  if (state_.groupDepth > 0) {
    if (id == kTokLeftParen || id == kTokRightParen || id == kTokSemicolon || id == kTokLeftBrace ||
        id == kTokRightBrace)
      return false;
    return true;
  }
  if (state_.bracketDepth > 0) {
    if (id == kTokLeftBracket || id == kTokRightBracket || id == kTokSemicolon ||
        id == kTokLeftBrace || id == kTokRightBrace)
      return false;
    return true;
  }
  if (state_.head.state != kHeadNone) return headToken(t);
  return false;
}

// The levels of nesting at the current token: braces of every kind
// (namespaces, classes, bodies, blocks), parentheses, brackets and template
// arguments, each inside the others. Against one limit that no real code
// reaches: deeper input is refused before it can cost time or stack
// without bound here or in the composition.
int32_t Parser::nestingLevels() const {
  const ParseState& s = state_;
  // The file's own container does not count.
  return s.containers.Count() - 1 + s.groupDepth + s.bracketDepth + s.templateDepth + s.head.angle +
         s.head.parens + s.head.brackets;
}

bool Parser::nestedTooDeep() const { return nestingLevels() > kMaxNesting; }

// ---- messages ------------------------------------------------------------

void Parser::reportUnhandled(Token* t) {
  String file = t->location ? String(t->location->file.Text()) : String();
  if (file.IsEmpty()) file = "vexa";
  toSlashes(file);
  int32_t line = t->line();
  String text(t->kind == TokenKind::keyword ? "unhandled keyword: " : "unhandled token: ");
  text += t->text.Text();
  LogWriter::logOnly("warning", text.Text(), t->location ? t->location->file.Text() : nullptr, line);
  // The GNU form is a line of its own on standard error; the usual form
  // ends the progress line on standard output.
  if (gnuDiagnostics()) {
    String gnu = gnuMessageLine(file.Text(), line, "warning", text.Text());
    fputs(gnu.Text(), Console::err());
    return;
  }
  String s("\n");
  s += file;
  if (line != 0) {
    s += "(";
    s.AppendNumber(line);
    s += ")";
  }
  s += " : warning: ";
  s += text;
  fputs(s.Text(), Console::out());
}

void Parser::reportError(const char* text) {
  Token* at = stream_ ? stream_->current() : nullptr;
  if (!at) at = state_.previous ? state_.previous : state_.current;
  reportErrorAt(at, text);
}

// An error at a token's line (or the file alone when there is no token);
// the parse fails.
void Parser::reportErrorAt(const Token* at, const char* text) {
  if (state_.failed) return;  // one message for the cause
  const char* file = state_.fileName ? state_.fileName->text : "";
  errorText_ = String(text);
  errorLine_ = at ? at->line() : 0;
  if (!printErrors_) {
    state_.failed = true;
    return;
  }
  LogWriter::logOnly("error", text, file, at ? at->line() : 0);
  if (gnuDiagnostics()) {
    String gnu = gnuMessageLine(file, at ? at->line() : 0, "error", text);
    fputs(gnu.Text(), Console::err());
    state_.failed = true;
    return;
  }
  String s("\n");
  s += file;
  if (at) {
    s += "(";
    s.AppendNumber(at->line());
    s += ")";
  }
  s += ": ";
  s += text;
  s += "\n";
  fputs(s.Text(), Console::out());
  state_.failed = true;
}

// A file that ends inside a class or function body has lost the rest of
// that body: an error at the line of the innermost such body's "{".
void Parser::checkBodiesClosed() {
  // A comment or literal left open, which the scanner reported, took the
  // rest of the file with it: the body's end is lost for that cause.
  bool scanReported = unit_ && unit_->scanErrors;
  for (int32_t i = state_.scopes.Count() - 1; i >= 0; --i) {
    SyntaxNode* owner = state_.scopes[i]->owner;
    if (!owner) continue;
    String text("the body of ");
    const Token* open = nullptr;
    if (owner->kind == kNodeClass) {
      auto* c = static_cast<ClassNode*>(owner);
      text += "class '";
      text += c->nameText();
      open = c->body ? c->body->open() : nullptr;
    } else if (owner->kind == kNodeDefinition) {
      auto* f = static_cast<FunctionDefinition*>(owner);
      text += "function '";
      text += f->declaration->nameText();
      open = f->body ? f->body->open() : nullptr;
    } else {
      continue;
    }
    text += "' is not closed before the end of the file";
    if (scanReported) {
      state_.failed = true;
      return;
    }
    reportErrorAt(open, text.Text());
    return;
  }
}

// ---- names and leaves ----------------------------------------------------

SyntaxNode* Parser::leaf(int32_t kind, Token* t) {
  SyntaxNode* n = model_->make<SyntaxNode>(kind, t);
  state_.remember(n);
  return n;
}

void Parser::appendToName(PendingName& name, Token* t) {
  if (name.isEmpty()) name.first = t;
  else if (name.last && name.last->isWord() && t->isWord()) name.text += ' ';
  name.text.Append(t->text.Text(), t->text.Length());
  name.last = t;
}

bool Parser::pendingAdjacent() const {
  return !state_.pendingName.isEmpty() && state_.lastSignificant == state_.pendingName.last;
}

NameNode* Parser::closePendingName(int32_t kind) {
  PendingName& p = state_.pendingName;
  if (p.isEmpty()) return nullptr;
  NameNode* n = model_->make<NameNode>(p.first, p.last, internName(p.text.Text()), kind);
  n->modifiers = state_.declaration.modifiers;
  state_.remember(n);
  p.clear();
  return n;
}

void Parser::closePendingAsType() { closePendingName(kNodeType); }

// A declarator directly followed by another word was a macro call; the
// declaration starts again at that word.
void Parser::restartAfterMacro(Token* t) {
  DeclarationShape& d = state_.declaration;
  if (d.group && d.groupClosed && state_.lastSignificant == d.group->close && !isTrailingWord(t)) {
    d.group = nullptr;
    d.name = nullptr;
    d.groupClosed = false;
    d.assignSeen = false;
    d.first = t;
    d.typeStart = nullptr;
    d.modifiers.Clear();
  }
}

void Parser::typeNode(Token* t) {
  restartAfterMacro(t);
  leaf(kNodeType, t);
}

void Parser::literalLeaf(Token* t) { leaf(kNodeLiteral, t); }

void Parser::keywordLeaf(Token* t) {
  leaf(kNodeKeyword, t);
  DeclarationShape& d = state_.declaration;
  switch (t->id) {
    case kTokNew: d.newSeen = true; break;
    case kTokFriend: d.friendSeen = true; break;
    case kTokTypedef: d.typedefSeen = true; break;
    default: break;
  }
}

void Parser::modifierLeaf(Token* t) {
  if (t->id != kTokConst && t->id != kTokVolatile && t->id != kTokOverride) restartAfterMacro(t);
  leaf(kNodeModifier, t);
  state_.declaration.modifiers.Append(t);
}

void Parser::operatorLeaf(Token* t) {
  if ((t->id == kTokStar || t->id == kTokAmp || t->id == kTokAndAnd) && pendingAdjacent())
    closePendingAsType();
  leaf(kNodeOperator, t);
}

void Parser::accessLeaf(Token* t) {
  leaf(kNodeAccess, t);
  state_.currentAccess = accessKindOf(t);
}

void Parser::usingLeaf(Token* t) {
  leaf(kNodeUsing, t);
  state_.declaration.usingSeen = true;
}

void Parser::caret(Token* t) {
  if (state_.scopeKind() == kScopeAsm) {
    t->text = DString("xor");
    leaf(kNodeKeyword, t);
  } else {
    operatorLeaf(t);
  }
}

void Parser::separator(Token* t) { leaf(kNodeOperator, t); }

void Parser::nameSeparator(Token* t) {
  leaf(t->id == kTokTilde ? kNodeOperator : kNodeKeyword, t);
  PendingName& p = state_.pendingName;
  bool adjacent = pendingAdjacent();
  switch (t->id) {
    case kTokTilde:  // "X::~X" goes on; any other "~" starts a name
      if (!(adjacent && p.last->id == kTokColonColon)) p.clear();
      appendToName(p, t);
      break;
    case kTokColonColon:  // "A::", "A<T>::" go on; a leading "::" starts a name
      if (!(adjacent && (p.last->isWord() || p.last->id == kTokGreater || p.last->id == kTokShiftRight)))
        p.clear();
      appendToName(p, t);
      break;
    default:  // "." and "->" continue a name (Java packages)
      if (adjacent) appendToName(p, t);
      break;
  }
}

void Parser::operatorWord(Token* t) {
  PendingName& p = state_.pendingName;
  if (!(pendingAdjacent() && p.last->id == kTokColonColon)) p.clear();
  appendToName(p, t);
  state_.operatorState = 1;
}

// After `operator`: the tokens up to the "(" of the parameter list belong
// to the name; "operator()" takes its first "(" ")" as the name.
void Parser::operatorNamePart(Token* t) {
  PendingName& p = state_.pendingName;
  if (state_.operatorState == 2) {
    appendToName(p, t);  // the ")" of "operator()"
    state_.operatorState = 0;
    return;
  }
  if (t->id == kTokLeftParen) {
    if (p.last && p.last->id == kTokOperator) {
      appendToName(p, t);
      state_.operatorState = 2;
    } else {
      state_.operatorState = 0;  // the parameter list: the handler opens it
    }
    return;
  }
  appendToName(p, t);
}

void Parser::less(Token* t) {
  if (state_.declaration.templateExpected) {
    // A template header: its parameter list is read and left out of the
    // declaration that follows.
    leaf(kNodeTemplateArguments, t);
    state_.templateDepth = 1;
    state_.templateIntoName = false;
    return;
  }
  if (pendingAdjacent() && state_.pendingName.last->isWord()) {
    leaf(kNodeTemplateArguments, t);
    state_.templateDepth = 1;
    state_.templateIntoName = true;
    appendToName(state_.pendingName, t);
    return;
  }
  operatorLeaf(t);
}

void Parser::templateToken(Token* t) {
  switch (t->id) {
    case kTokLess: ++state_.templateDepth; break;
    case kTokGreater: --state_.templateDepth; break;
    case kTokShiftRight: state_.templateDepth -= 2; break;
    default: break;
  }
  if (state_.templateIntoName) appendToName(state_.pendingName, t);
  if (state_.templateDepth <= 0) {
    state_.templateDepth = 0;
    if (!state_.templateIntoName) state_.declaration.first = nullptr;  // after the header
    state_.templateIntoName = false;
  }
}

void Parser::greater(Token* t) { operatorLeaf(t); }

void Parser::identifier(Token* t) {
  restartAfterMacro(t);
  PendingName& p = state_.pendingName;
  if (pendingAdjacent()) {
    int32_t last = p.last->id;
    if (last == kTokColonColon || last == kTokDot || last == kTokArrow || last == kTokTilde) {
      appendToName(p, t);
      return;
    }
    closePendingAsType();  // the words before were a type
  } else {
    p.clear();
  }
  appendToName(p, t);
}

void Parser::openGroup(Token* t) {
  if (state_.groupDepth > 0) {
    ++state_.groupDepth;
    return;
  }
  auto* g = model_->make<GroupNode>(kNodeGroup, t);
  state_.groupDepth = 1;
  state_.openGroup = g;
  DeclarationShape& d = state_.declaration;
  if (pendingAdjacent()) {
    NameNode* n = closePendingName();
    g->linked = n;
    if (!d.group && !d.assignSeen && !d.typedefSeen && !isAttributeName(n->text())) {
      d.group = g;
      d.name = n;
      d.groupClosed = false;
    }
  } else {
    state_.pendingName.clear();
    SyntaxNode* last = state_.lastNode;
    if (last && last->token && last->token->id == kTokThrow && state_.lastSignificant == last->token)
      g->linked = last;
  }
  state_.remember(g);
}

void Parser::closeGroup(Token* t) {
  if (state_.groupDepth == 0) return;  // a stray ")"
  if (--state_.groupDepth > 0) return;
  GroupNode* g = state_.openGroup;
  state_.openGroup = nullptr;
  if (!g) return;
  g->close = t;
  if (g == state_.declaration.group) state_.declaration.groupClosed = true;
}

void Parser::openBracket(Token* t) {
  if (state_.bracketDepth++ == 0) leaf(kNodeBracket, t);
}

void Parser::closeBracket(Token*) {
  if (state_.bracketDepth > 0) --state_.bracketDepth;
}

void Parser::assign(Token* t) {
  leaf(kNodeOperator, t);
  if (!state_.declaration.group) state_.declaration.assignSeen = true;
}

void Parser::startTemplate(Token* t) {
  leaf(kNodeTemplate, t);
  state_.declaration.templateExpected = true;
}

void Parser::skipImport(Token*) { skipToId(kTokSemicolon, false); }

// ---- scopes ----------------------------------------------------------------

void Parser::pushScope(int32_t kind, SyntaxNode* owner) {
  auto* s = new Scope(kind, owner);
  s->outerAccess = state_.currentAccess;
  s->outerClass = state_.currentClass;
  s->outerNamespace = state_.currentNamespace;
  state_.scopes.Append(s);
}

void Parser::popScope() {
  if (state_.scopes.Count() <= 1) return;  // the file scope stays
  Scope* s = state_.scopes.Last();
  state_.scopes.Remove(state_.scopes.Count() - 1, 1);
  state_.currentAccess = s->outerAccess;
  state_.currentClass = s->outerClass;
  state_.currentNamespace = s->outerNamespace;
  delete s;
}

void Parser::pushContainer(SyntaxNode* c) { state_.containers.Append(c); }

}  // namespace vexa
