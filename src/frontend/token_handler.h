// TokenHandler: the levels that react to the tokens of a scope. Each level
// first offers a token to the level it derives from and acts only when
// that level declined it; a token no level takes is reported by the
// parser. The reactions are small: make a leaf, open or close a group, a
// block or a scope, or finish a declaration, all through the Parser.
#pragma once

#include "frontend/token.h"

namespace vexa {

class Parser;

class TokenHandler {
public:
  explicit TokenHandler(Parser& parser) : parser_(parser) {}
  virtual ~TokenHandler() = default;
  TokenHandler(const TokenHandler&) = delete;
  TokenHandler& operator=(const TokenHandler&) = delete;

  // Whether the token was handled.
  virtual bool handleToken(Token* t) = 0;
  virtual void onColon(Token* t);
  virtual void onIdentifier(Token* t);
  virtual void onAssign(Token* t);
  virtual void onOpenBrace(Token* t);
  virtual void onCloseBrace(Token* t);
  virtual void onSemicolon(Token* t);
  virtual void attachBlock(Token* t);

protected:
  Parser& parser_;
};

// Types, literals, operators, groups and names.
class ExpressionHandler : public TokenHandler {
public:
  using TokenHandler::TokenHandler;
  bool handleToken(Token* t) override;
};

// Braces, ";", friend, register, template, typedef.
class BlockHandler : public ExpressionHandler {
public:
  using ExpressionHandler::ExpressionHandler;
  bool handleToken(Token* t) override;
};

// Class keys, access words, refines, extends and implements.
class DeclarationHandler : public BlockHandler {
public:
  using BlockHandler::BlockHandler;
  bool handleToken(Token* t) override;
};

// explicit, inline, virtual.
class MemberHandler : public DeclarationHandler {
public:
  using DeclarationHandler::DeclarationHandler;
  bool handleToken(Token* t) override;
};

// super.
class ClassBodyHandler : public MemberHandler {
public:
  using MemberHandler::MemberHandler;
  bool handleToken(Token* t) override;
};

// advice, pointcut (never produced by this compiler's scanner settings).
class AspectBodyHandler : public ClassBodyHandler {
public:
  using ClassBodyHandler::ClassBodyHandler;
  bool handleToken(Token* t) override;
};

// import declarations, skipped to their ";".
class FileHandler : public MemberHandler {
public:
  using MemberHandler::MemberHandler;
  bool handleToken(Token* t) override;
};

// asm, super and the statement keywords.
class FunctionBodyHandler : public DeclarationHandler {
public:
  using DeclarationHandler::DeclarationHandler;
  bool handleToken(Token* t) override;
};

}  // namespace vexa
