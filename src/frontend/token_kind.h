// TokenKind: the fixed kind names a token can carry. A token's kind is a
// pointer to one of these strings and kinds are compared by address, never
// by text. A token of no kind (an unknown character) has a null kind.
#pragma once

namespace vexa {

struct TokenKind {
  static constexpr char comment[] = "Comment";
  static constexpr char preprocessor[] = "Preprocessor";
  static constexpr char macroOperator[] = "Pre macro op";
  static constexpr char directive[] = "Directive";
  static constexpr char cpp[] = "C++";
  static constexpr char keyword[] = "C++ keyword";
  static constexpr char identifier[] = "C++ identifier";
  static constexpr char whitespace[] = "Whitespace";
  static constexpr char wildcard[] = "Wildcard";
  static constexpr char leftParen[] = "(";
  static constexpr char comma[] = ",";
  static constexpr char rightParen[] = ")";

  // The kind of a token of the given lexer type (see LexType), or null.
  static const char* forType(int type);
};

// What the lexer recognised; the kind of a token follows from it.
enum LexType : int {
  kLexComment = 0,
  kLexPreprocessor = 1,
  kLexDirective = 2,
  kLexWhitespace = 3,
  kLexMacroOperator = 4,
  kLexLiteral = 5,
  kLexOperator = 6,  // operators, punctuators and numbers
  kLexKeyword = 7,
  kLexIdentifier = 8,
  kLexWildcard = 9,
  kLexUnknown = 10,
};

inline const char* TokenKind::forType(int type) {
  switch (type) {
    case kLexComment: return comment;
    case kLexPreprocessor: return preprocessor;
    case kLexDirective: return directive;
    case kLexWhitespace: return whitespace;
    case kLexMacroOperator: return macroOperator;
    case kLexLiteral:
    case kLexOperator: return cpp;
    case kLexKeyword: return keyword;
    case kLexIdentifier: return identifier;
    case kLexWildcard: return wildcard;
    default: return nullptr;
  }
}

}  // namespace vexa
