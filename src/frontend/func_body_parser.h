// FuncBodyParser: the single pass over a method body that the code
// generator runs while it writes the method. Bodies are never parsed; the
// pass only finds the places the generator rewrites (super calls, uses of
// `this`, calls of the class's own methods, `new` expressions, registered
// names between "<" and ">") and hands each to a FuncBodyCallbacks
// receiver. It also reports the two body rules of refinement: super may
// only call the method being refined, and a private method must not be
// refined.
#pragma once

#include <cstdint>

#include "frontend/function_declaration.h"
#include "frontend/function_record.h"
#include "frontend/token.h"

namespace vexa {

// What the body pass calls back into (the layer generator). Callbacks may
// change token texts and insert tokens; the pass goes on with the token
// after the one handled. Tokens handed to onSuperCall other than the name
// may be removed from the list by the receiver.
class FuncBodyCallbacks {
public:
  virtual ~FuncBodyCallbacks() = default;

  // super::name (C++-based modules) or super.name (Java-like modules),
  // where name is the method being written and the refined definition is
  // not private.
  virtual void onSuperCall(Token* superToken, Token* separatorToken, Token* nameToken) = 0;
  // A `this` that is not directly followed by "->", a name and "(".
  virtual void onThis(Token* thisToken) = 0;
  // this->name( (thisToken set) or an unqualified use of an own method
  // (thisToken null).
  virtual void onMemberCall(Token* thisToken, Token* nameToken) = 0;
  // X::name where X is a composed class with a static method of that name;
  // `following` is the first token after name that is not whitespace.
  virtual void onStaticCall(Token* classToken, Token* nameToken, Token* followingToken) = 0;
  // new T: the `new` token and the first token after it that is not
  // whitespace.
  virtual void onNew(Token* newToken, Token* classToken) = 0;
  // A registered name written between "<" and ">"; the two brackets have
  // been given empty texts already.
  virtual void onProductLineType(Token* nameToken) = 0;

  // Whether the project has a composed class named className with a method
  // methodName declared static. The front end knows no project, so the
  // receiver answers.
  virtual bool hasStaticMethod(const char* className, const char* methodName) const = 0;

  // Switches the pass copies when it is made: report `new` expressions,
  // report calls of own methods.
  bool reportNew = false;
  bool reportOwnCalls = false;
};

// The name of an operator written from its `operator` token on, as the
// parser joins it ("operator()", "operator==", "operator bool"), with the
// last token of the name; text empty when `operatorToken` starts none.
// The name ends before the "(" of the parameter or argument list;
// "operator()" takes its first "(" ")" as the name. Stops at `end` (when
// given) like at the end of the list.
struct OperatorName {
  String text;
  Token* last = nullptr;
};
OperatorName readOperatorName(Token* operatorToken, const Token* end = nullptr);

class FuncBodyParser {
public:
  // Over the body of `definition`: from the token after its "{" through
  // its "}". languageKind is that of the definition's module (1 and 2 are
  // C++-based: super is followed by "::"; otherwise by "."); methods is the
  // class's method table for recognising own calls, or null.
  FuncBodyParser(FunctionDefinition* definition, FuncBodyCallbacks& receiver,
                 int32_t languageKind, const FunctionTable* methods);
  // Over first..last (a pointcut's expression, for instance).
  FuncBodyParser(FunctionDefinition* definition, FuncBodyCallbacks& receiver,
                 int32_t languageKind, const FunctionTable* methods, Token* first, Token* last);

  // Runs the pass; false when there is no body to scan.
  bool scan();

  // The process-wide set of names that reach onProductLineType between
  // "<" and ">" ("SplType").
  static void registerName(const char* name);
  static bool isRegisteredName(const char* name);

  bool reportNew;
  bool reportOwnCalls;
  FuncBodyCallbacks& receiver;
  FunctionDefinition* definition;
  FunctionRecord* refined;  // the definition this one refines, or null
  Token* first;             // first token of the body (after "{")
  Token* last;              // its closing "}"
  int32_t superSeparator;   // 21 "::" or 32 "."
  int32_t memberAccess;     // 81 "->" or 32 "."
  const FunctionTable* methods;

private:
  // The token after t in the range, or null past `last`.
  Token* following(Token* t) const;
  // The next token after t that is not whitespace, within the range.
  Token* followingSignificant(Token* t) const;
  void remember(Token* t);
  // Each returns the last token it consumed.
  Token* onSuper(Token* t);
  Token* onThisToken(Token* t);
  void onIdentifier(Token* t);
  Token* onNewToken(Token* t);
  void onGreater(Token* t);
  void reportAt(const String& text, const Token* at) const;

  Token* prev1_ = nullptr;
  Token* prev2_ = nullptr;
};

}  // namespace vexa
