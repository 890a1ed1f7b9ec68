// Parser: recognises the declarations of one file from its token list
// without a full C++ grammar. Every significant token goes to the handler
// of the innermost scope; the handlers call back into the actions below,
// which build the file's FileModel: classes with their heads and bases,
// namespaces, function declarations and definitions. Bodies and
// constructor initialiser lists are skipped and kept as token ranges.
// One Parser serves a whole compiler run; every parse starts afresh.
#pragma once

#include <cstdint>

#include "frontend/file_model.h"
#include "frontend/parse_state.h"
#include "frontend/token_handler.h"
#include "frontend/token_id.h"
#include "frontend/token_stream.h"
#include "frontend/unit.h"
#include "frontend/unit_stack.h"

namespace vexa {

class ClassNode;

// The access a base or member word gives: public, protected or mixin;
// any other word leaves the default, private.
int32_t accessKindOf(const Token* t);

// A word in capitals, digits and underscores: a macro (an export or
// visibility attribute, a specifier) rather than a name or a type.
bool looksLikeMacro(const Token* t);

// Words that a "(" group after them makes an attribute or a specifier
// (alignas, decltype, noexcept, static_assert, ...), not a declarator.
bool isAttributeName(const char* s);

// Told about the start of every file and every token before it is handled.
class TokenObserver {
public:
  virtual ~TokenObserver() = default;
  virtual void startFile(const char* unitName) = 0;
  virtual void onToken(Token* t) = 0;
};

class Parser {
public:
  // How deep scopes, blocks, groups, brackets and template arguments may
  // nest before the parse fails.
  static constexpr int32_t kMaxNesting = 1000;

  Parser();
  virtual ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Parses the unit's tokens. `context` is the model of the module's
  // header when this is its source file: members defined here are matched
  // to that header's classes. Returns the model (owned by the caller), or
  // null when the unit has no token or the parse failed.
  virtual FileModel* parse(Unit& unit, const FileModel* context = nullptr);

  // Not owned; null for none. Stays installed until replaced.
  void setObserver(TokenObserver* observer) { observer_ = observer; }

  // Whether an error is printed where it is found (on) or only kept for
  // the caller, which reports it (off).
  void setPrintErrors(bool on) { printErrors_ = on; }
  // The error that failed the last parse: its text (empty when the parse
  // did not fail or failed on what the scanner reported already) and line.
  const String& errorText() const { return errorText_; }
  int32_t errorLine() const { return errorLine_; }

  const ParseState& state() const { return state_; }
  // The token before the current one was "=".
  bool followsAssign() const {
    return state_.lastSignificant && state_.lastSignificant->id == kTokAssign;
  }

  // Actions of the token handlers.
  void typeNode(Token* t);
  void literalLeaf(Token* t);
  void keywordLeaf(Token* t);
  void modifierLeaf(Token* t);
  void operatorLeaf(Token* t);
  void accessLeaf(Token* t);
  void headLeaf(Token* t);
  void usingLeaf(Token* t);
  void caret(Token* t);
  void separator(Token* t);
  void nameSeparator(Token* t);  // "::", ".", "->", "~"
  void operatorWord(Token* t);
  void identifier(Token* t);
  void openGroup(Token* t);
  void closeGroup(Token* t);
  void openBracket(Token* t);
  void closeBracket(Token* t);
  void less(Token* t);
  void greater(Token* t);
  void assign(Token* t);
  void colon(Token* t);
  void openBrace(Token* t);
  void closeBrace(Token* t);
  void semicolon(Token* t);
  void startTemplate(Token* t);
  void skipImport(Token* t);

private:
  // Reading.
  bool advance();
  void stepStream();
  Token* streamToken();
  void skipToId(int32_t id, bool stopAtSignificant);
  void skipBalanced(int32_t open, int32_t close);
  void skipInitialisers();
  bool absorb(Token* t);
  TokenHandler* handlerFor(int32_t scopeKind);
  void reportUnhandled(Token* t);
  void reportError(const char* text);
  void reportErrorAt(const Token* at, const char* text);
  bool isInitializerBrace() const;
  // A "{" at file or namespace level after a name alone, or a name and a
  // parenthesised group, at the start of a declaration: a block that a
  // macro opens (NS_BEGIN {, BEGIN_NAMESPACE(a) {), read like the body of
  // a namespace.
  bool isMacroBlockBrace(const Token* brace) const;
  void skipInitializerBrace();
  void checkBodiesClosed();
  int32_t nestingLevels() const;
  bool nestedTooDeep() const;

  // Names and leaves.
  SyntaxNode* leaf(int32_t kind, Token* t);
  void appendToName(PendingName& name, Token* t);
  NameNode* closePendingName(int32_t kind = kNodeName);
  void closePendingAsType();
  bool pendingAdjacent() const;
  void operatorNamePart(Token* t);
  void restartAfterMacro(Token* t);
  void templateToken(Token* t);

  // Class heads.
  bool headToken(Token* t);
  void cancelHead(bool keepNameAsPending);
  ClassNode* makeClassNode();
  void finishBase();
  void openClass(Token* brace);

  // Declarations, definitions and scopes.
  void resetDeclaration();
  void pushScope(int32_t kind, SyntaxNode* owner);
  void popScope();
  void pushContainer(SyntaxNode* c);
  FunctionDeclaration* makeDeclaration(Token* terminator, bool forDefinition, bool registerIt);
  void makeDefinition(Token* brace, FunctionDefinition* pending);
  void recordVariable(Token* terminator);
  void openNamespace(Token* brace);
  // After the "}" that closes class c's body.
  void semicolonCheck(const ClassNode* c, const Token* close);

  ParseState state_;
  TokenObserver* observer_ = nullptr;
  FileModel* model_ = nullptr;
  const FileModel* context_ = nullptr;
  UnitStack units_;
  bool printErrors_ = true;
  String errorText_;
  int32_t errorLine_ = 0;
  const Unit* unit_ = nullptr;  // the unit being parsed
  TokenStream* stream_ = nullptr;
  FileHandler fileHandler_;
  ClassBodyHandler classHandler_;
  AspectBodyHandler aspectHandler_;
  FunctionBodyHandler functionHandler_;
};

}  // namespace vexa
