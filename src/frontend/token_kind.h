// TokenKind: the fixed kind names a token can carry. A token's kind is a
// pointer to one of these strings and kinds are compared by address, never
// by text. A token of no kind (an unknown character) has a null kind.
// TokenKindField is the one-byte form a token keeps its kind in.
#pragma once

#include <cstdint>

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

  // Every kind by its number; number 0 is no kind (null).
  enum Number : uint8_t {
    kNone, kComment, kPreprocessor, kMacroOperator, kDirective, kCpp, kKeyword,
    kIdentifier, kWhitespace, kWildcard, kLeftParen, kComma, kRightParen,
  };
  static constexpr int kCount = 13;
  static constexpr const char* kByNumber[kCount] = {
      nullptr, comment, preprocessor, macroOperator, directive, cpp, keyword,
      identifier, whitespace, wildcard, leftParen, comma, rightParen};
  // The number of a kind, found by address; 0 for null and for any pointer
  // that is not one of the kinds above.
  static uint8_t numberOf(const char* kind);
};

// The kind as a token holds it: its number in one byte instead of a
// pointer, since a large file makes millions of tokens. It reads, compares
// and is assigned as the kind name's pointer.
class TokenKindField {
public:
  TokenKindField() = default;
  explicit TokenKindField(const char* kind) : number_(TokenKind::numberOf(kind)) {}
  explicit constexpr TokenKindField(TokenKind::Number number) : number_(number) {}

  operator const char*() const { return TokenKind::kByNumber[number_]; }
  TokenKindField& operator=(const char* kind) {
    number_ = TokenKind::numberOf(kind);
    return *this;
  }
  uint8_t number() const { return number_; }

private:
  uint8_t number_ = 0;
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
