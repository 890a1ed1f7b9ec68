// Lexer: the recognisers and the order in which they are tried.
#include "frontend/lexer.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "frontend/canonical_text.h"
#include "frontend/keyword_table.h"
#include "frontend/token_id.h"

namespace vexa {

namespace {

// Byte classes. The bytes 0x00 and 0xFF belong to no class: no token may
// hold them, so they always end up as unknown characters.
struct ByteClass {
  bool in[256];
};

template <typename Pred>
constexpr ByteClass makeClass(Pred pred) {
  ByteClass c{};
  for (int i = 1; i < 255; ++i) c.in[i] = pred(i);
  return c;
}

constexpr bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool isHexLetter(int c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isHex(int c) { return isDigit(c) || isHexLetter(c); }
constexpr bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
constexpr bool isL(int c) { return c == 'l' || c == 'L'; }
constexpr bool isU(int c) { return c == 'u' || c == 'U'; }

constexpr ByteClass kIdentStart = makeClass([](int c) { return isLetter(c) || c == '_'; });
constexpr ByteClass kIdentChar = makeClass([](int c) { return isLetter(c) || isDigit(c) || c == '_'; });
constexpr ByteClass kDigits = makeClass([](int c) { return isDigit(c); });
constexpr ByteClass kHexDigits = makeClass([](int c) { return isHex(c); });
constexpr ByteClass kSpaces = makeClass([](int c) { return isSpace(c); });
constexpr ByteClass kBlanks = makeClass([](int c) { return c == ' ' || c == '\t'; });
constexpr ByteClass kLineCommentText = makeClass([](int c) { return c != '\n' && c != '\\'; });
constexpr ByteClass kBlockCommentText =
    makeClass([](int c) { return c != '\n' && c != '*' && c != '\\'; });
constexpr ByteClass kStringText = makeClass([](int c) { return c != '"' && c != '\\'; });
constexpr ByteClass kCharText = makeClass([](int c) { return c != '\'' && c != '\\'; });
constexpr ByteClass kAnyByte = makeClass([](int) { return true; });
constexpr ByteClass kWildcardText = makeClass([](int c) { return (c >= 'a' && c <= 'z') || c == '-'; });

// Ids of the preprocessor words, by exact text.
int32_t preprocessorWordId(const char* w, int n) {
  struct Word {
    const char* text;
    int32_t id;
  };
  static const Word kWords[] = {
#define PREPROCESSOR_WORD(Name, Id, Spelling) {Spelling, kPre##Name},
#define PREPROCESSOR_ALIAS(Spelling, Name) {Spelling, kPre##Name},
#include "frontend/preprocessor_ids.def"
  };
  for (const Word& word : kWords)
    if (static_cast<int>(strlen(word.text)) == n && memcmp(word.text, w, n) == 0) return word.id;
  return 0;
}

// The longest word after a "#" that names a preprocessor word or a
// directive.
constexpr int longestHashWord() {
  int longest = 0;
  for (int n : {
#define PREPROCESSOR_WORD(Name, Id, Spelling) static_cast<int>(sizeof(Spelling)) - 1,
#define PREPROCESSOR_ALIAS(Spelling, Name) static_cast<int>(sizeof(Spelling)) - 1,
#include "frontend/preprocessor_ids.def"
#define DIRECTIVE(Name, Id, Spelling) static_cast<int>(sizeof(Spelling)) - 1,
#include "frontend/directive_ids.def"
       })
    if (n > longest) longest = n;
  return longest;
}

}  // namespace

void Lexer::attach(CharSource* source) {
  input_.attach(source, &lines_);
  commentState = kInCode;
  lineState = kLineNone;
  directiveAllowed = true;
  literalStop_[0] = literalStop_[1] = 0;
  input_.reset();
}

uint8_t Lexer::enabledKeywordSets() const {
  uint8_t sets = 0;
  if (cKeywords || cppKeywords || featureKeywords || aspectKeywords) sets |= kKeywordSetA;
  if (cppKeywords || featureKeywords || aspectKeywords) sets |= kKeywordSetB;
  if (featureKeywords) sets |= kKeywordSetC;
  if (aspectKeywords) sets |= kKeywordSetD;
  return sets;
}

namespace {

// What nextCommon does with a token's first byte.
enum CommonStart : uint8_t { kNotCommon, kNameStart, kSpaceStart, kSingle };

struct CommonStarts {
  uint8_t start[256];
  int32_t single[256];  // the id of a one-byte punctuator
};

constexpr CommonStarts makeCommonStarts() {
  CommonStarts t{};
  for (int c = 0; c < 256; ++c) {
    // "L" may start a literal.
    if (kIdentStart.in[c] && c != 'L') t.start[c] = kNameStart;
    if (kSpaces.in[c]) t.start[c] = kSpaceStart;
  }
  const struct {
    char c;
    int32_t id;
  } singles[] = {{'}', kTokRightBrace}, {')', kTokRightParen}, {']', kTokRightBracket},
                 {',', kTokComma},      {';', kTokSemicolon},  {'{', kTokLeftBrace},
                 {'(', kTokLeftParen},  {'[', kTokLeftBracket}, {'?', kTokQuestion},
                 {'~', kTokTilde}};
  for (const auto& s : singles) {
    t.start[static_cast<unsigned char>(s.c)] = kSingle;
    t.single[static_cast<unsigned char>(s.c)] = s.id;
  }
  return t;
}

constexpr CommonStarts kCommonStarts = makeCommonStarts();

// The length of the name that starts at p (p[0] is a name start), looking
// at no more than `limit` bytes: sixteen bytes at a time while that many
// are there.
inline uint32_t nameLength(const unsigned char* p, uint32_t limit) {
  uint32_t n = 1;
#if defined(__SSE2__)
  const __m128i kCase = _mm_set1_epi8(0x20);
  const __m128i kA = _mm_set1_epi8('a');
  const __m128i k25 = _mm_set1_epi8(25);
  const __m128i k0 = _mm_set1_epi8('0');
  const __m128i k9 = _mm_set1_epi8(9);
  const __m128i kUnderscore = _mm_set1_epi8('_');
  while (n + 16 <= limit) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
    // Letters in either case, digits and "_", by unsigned range tests.
    __m128i letter = _mm_sub_epi8(_mm_or_si128(v, kCase), kA);
    __m128i digit = _mm_sub_epi8(v, k0);
    __m128i in = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, k25), letter),
                                           _mm_cmpeq_epi8(_mm_min_epu8(digit, k9), digit)),
                              _mm_cmpeq_epi8(v, kUnderscore));
    uint32_t outside = ~static_cast<uint32_t>(_mm_movemask_epi8(in)) & 0xFFFFu;
    if (outside) return n + static_cast<uint32_t>(__builtin_ctz(outside));
    n += 16;
  }
#endif
  while (n < limit && kIdentChar.in[p[n]]) ++n;
  return n;
}

}  // namespace

bool Lexer::nextCommon(int* type, int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  uint32_t clear = in.clearAhead();
  if (clear == 0 || commentState != kInCode || macroMode) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in.tokenStart());
  const unsigned char c = p[0];
  const uint8_t start = kCommonStarts.start[c];
  if (start == kNotCommon) return false;
  const bool lineStart = in.atLineStart();
  // Blanks where a directive may start are the directive recogniser's.
  if ((lineStart || directiveAllowed) && (c == ' ' || c == '\t')) return false;

  uint32_t n = 1;
  if (start == kNameStart) {
    n = nameLength(p, clear);
    // R, u8R, uR or UR before a double quote starts a raw string literal.
    if (n <= 3 && p[n - 1] == 'R' && n < clear && p[n] == '"') return false;
  } else if (start == kSpaceStart) {
    while (n < clear && kSpaces.in[p[n]]) ++n;
  }
  // A continuation directly after the token belongs to it.
  if (n == clear && !in.clearToEnd()) return false;

  if (lineStart) lineState = kLineNone;
  directiveAllowed = false;
  in.setLength(n);
  *length = n;
  if (start == kNameStart) {
    int32_t keyword = n <= 32 ? lookupKeyword(reinterpret_cast<const char*>(p), n, enabledKeywordSets()) : 0;
    *type = keyword ? kLexKeyword : kLexIdentifier;
    *id = keyword ? keyword : kTokIdentifier;
  } else if (start == kSpaceStart) {
    *type = kLexWhitespace;
    *id = kTokWhitespace;
  } else {
    *type = kLexOperator;
    *id = kCommonStarts.single[c];
  }
  return true;
}

int Lexer::next(int* type, int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  if (in.atLineStart()) {
    lineState = kLineNone;
    directiveAllowed = true;
  }

  in.rewind();
  int c = in.peek();
  if (in.failed()) return -1;
  int matched = 0;
  // Only a "/" can start a comment in code.
  if (commentState != kInCode || c == '/') {
    matched = matchComment(id, length);
    if (in.failed()) return -1;
    if (matched) {
      *type = kLexComment;
      return 1;
    }
    in.rewind();
  }

  if (directiveAllowed && !macroMode) {
    directiveAllowed = false;
    // Blanks, tabs and "#" are the only bytes a directive can start with.
    if (c == '#' || c == ' ' || c == '\t') {
      matched = matchDirectiveLine(type, id, length);
      if (in.failed()) return -1;
      if (matched) return 1;
      in.rewind();
    }
  }

  if (c >= 0) {
    // A raw string literal starts like a name: R, u8R, uR, UR or LR and a
    // double quote.
    if (c == 'R' || c == 'u' || c == 'U' || c == 'L') {
      matched = matchRawString(id, length);
      if (in.failed()) return -1;
      if (matched) {
        *type = kLexLiteral;
        return 1;
      }
      in.rewind();
    }
    // Names are the commonest tokens; no operator or number starts like one,
    // and only "L" may start a literal.
    if (kIdentStart.in[c] && c != 'L') {
      matchWord(type, id, length);
      return in.failed() ? -1 : 1;
    }
    if (kSpaces.in[c]) {
      in.step();
      in.run(kSpaces.in);
      *type = kLexWhitespace;
      *id = kTokWhitespace;
      *length = in.length();
      return in.failed() ? -1 : 1;
    }
    if (c == '"' || c == '\'' || c == 'L') {
      matched = matchLiteral(id, length);
      if (in.failed()) return -1;
      if (matched) {
        *type = kLexLiteral;
        return 1;
      }
      in.rewind();
    }
    if (c == '#' && (macroMode || lineState == kLinePreprocessor)) {
      in.step();
      *id = kTokHash;
      if (in.peek() == '#') {
        in.step();
        *id = kTokHashHash;
      }
      *type = kLexMacroOperator;
      *length = in.length();
      return in.failed() ? -1 : 1;
    }
    if (c == '\\' && wildcards) {
      matched = matchWildcard(id, length);
      if (in.failed()) return -1;
      if (matched) {
        *type = kLexWildcard;
        return 1;
      }
      in.rewind();
    }
    matched = matchOperator(id, length);
    if (in.failed()) return -1;
    if (matched) {
      *type = kLexOperator;
      return 1;
    }
    in.rewind();
    if (kIdentStart.in[c]) {
      matchWord(type, id, length);
      return in.failed() ? -1 : 1;
    }
  }

  in.rewind();
  *type = kLexUnknown;
  *id = 0;
  *length = 1;
  return 0;
}

int Lexer::matchComment(int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  switch (commentState) {
    case kInCode: {
      if (in.peek() != '/') return 0;
      in.step();
      int c = in.peek();
      if (c == '/') {
        *id = kTokLineComment;
        commentState = kInLineComment;
      } else if (c == '*') {
        *id = kTokCommentOpen;
        commentState = kInBlockComment;
      } else {
        return 0;
      }
      in.step();
      *length = in.length();
      return 1;
    }
    case kInLineComment: {
      // The text up to the line feed; the state is code again either way.
      commentState = kInCode;
      for (;;) {
        in.run(kLineCommentText.in);
        if (in.peek() != '\\') break;
        in.step();  // a backslash that starts no continuation is text
      }
      if (in.length() == 0) return 0;
      *id = kTokCommentText;
      *length = in.length();
      return 1;
    }
    default: {
      // One text token per line (with its line feed), the text before the
      // closer, and the closer itself.
      if (in.peek() == '*') {
        in.step();
        if (in.peek() == '/') {
          in.step();
          commentState = kInCode;
          *id = kTokCommentClose;
          *length = in.length();
          return 1;
        }
      }
      for (;;) {
        in.run(kBlockCommentText.in);
        int c = in.peek();
        if (c == '\n') {
          in.step();
          break;
        }
        if (c == '*') {
          uint32_t beforeStar = in.length();
          in.step();
          if (in.peek() == '/') {
            *id = kTokCommentText;
            *length = beforeStar;
            return 1;
          }
          continue;
        }
        if (c == '\\') {
          in.step();
          continue;
        }
        // A NUL or 0xFF byte ends the text token and stays in it, so that
        // the comment keeps every byte; the comment goes on after it. At the
        // end of the input the text simply ends.
        if (c >= 0) in.step();
        break;
      }
      if (in.length() == 0) return 0;
      *id = kTokCommentText;
      *length = in.length();
      return 1;
    }
  }
}

int Lexer::matchDirectiveLine(int* type, int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  in.run(kBlanks.in);
  if (in.peek() != '#') return 0;
  in.step();
  in.run(kBlanks.in);
  uint32_t hashEnd = in.length();

  constexpr int kLongest = longestHashWord();
  char word[kLongest];
  uint32_t ends[kLongest];
  int count = 0;
  while (count < kLongest) {
    int c = in.peek();
    if (!((c >= 'a' && c <= 'z') || c == '_')) break;
    word[count] = static_cast<char>(c);
    in.step();
    ends[count] = in.length();
    ++count;
  }

  for (int n = count; n > 0; --n) {
    int32_t word_id = preprocessorWordId(word, n);
    if (word_id) {
      lineState = kLinePreprocessor;
      *type = kLexPreprocessor;
      *id = word_id;
      *length = ends[n - 1];
      return 1;
    }
  }

  struct Directive {
    const char* text;
    int n;
    int32_t id;
  };
  static const Directive kDirectives[] = {
#define DIRECTIVE(Name, Id, Spelling) {Spelling, static_cast<int>(sizeof(Spelling)) - 1, kDir##Name},
#include "frontend/directive_ids.def"
  };
  lineState = kLineDirective;
  *type = kLexDirective;
  for (const Directive& d : kDirectives) {
    if (count >= d.n && memcmp(word, d.text, d.n) == 0) {
      *id = d.id;
      *length = ends[d.n - 1];
      return 1;
    }
  }
  *id = kDirHash;
  *length = hashEnd;
  return 1;
}

int Lexer::matchLiteral(int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  int c = in.peek();
  if (c == 'L') {
    in.step();
    c = in.peek();
  }
  if (c != '"' && c != '\'') return 0;
  const int quote = c;
  const bool* text = quote == '"' ? kStringText.in : kCharText.in;
  uint64_t& stop = literalStop_[quote == '"' ? 0 : 1];
  // After a byte other than a backslash, a failed literal that had read
  // this far was in the same state, so this one fails as it did.
  const bool knownToFail = in.consumed() < stop;
  in.step();
  const uint32_t contentStart = in.length();
  for (;;) {
    uint32_t before = in.length();
    in.run(text);
    if (knownToFail && in.length() > before) return 0;
    c = in.peek();
    if (c == quote) {
      if (quote == '\'' && in.length() == contentStart) return 0;  // '' is no literal
      in.step();
      *id = quote == '"' ? kTokStringValue : kTokCharValue;
      *length = in.length();
      return 1;
    }
    if (c == '\\') {
      in.step();  // the escape takes the next byte as it is
      c = in.peek();
    }
    if (c < 0 || !kAnyByte.in[c]) {
      // The end of the input or a NUL or 0xFF byte: no closing quote.
      if (!in.failed()) stop = in.consumed() + in.length();
      return 0;
    }
    in.step();
    if (knownToFail && c != '\\') return 0;
  }
}

int Lexer::matchRawString(int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  // The prefix: an encoding (u8, u, U or L), then R.
  int c = in.peek();
  if (c == 'u') {
    in.step();
    if (in.peek() == '8') in.step();
    c = in.peek();
  } else if (c == 'U' || c == 'L') {
    in.step();
    c = in.peek();
  }
  if (c != 'R') return 0;
  in.step();
  // A line continuation within the prefix is left to the ordinary rules.
  if (in.peek() != '"' || !in.continuationOffsets().IsEmpty()) return 0;
  // From the quote on the bytes are read as they stand: a backslash and a
  // line break inside a raw string are its own text.
  const uint32_t quote = in.length();
  constexpr uint32_t kLongestDelimiter = 16;
  char delimiter[kLongestDelimiter];
  uint32_t n = 0;
  for (;; ++n) {
    int d = in.byteAt(quote + 1 + n);
    if (d == '(') break;
    if (n == kLongestDelimiter || d < 0 || d == ')' || d == '\\' || d == '"' || isSpace(d) || d == '\v' ||
        !kAnyByte.in[d])
      return 0;
    delimiter[n] = static_cast<char>(d);
  }
  // The end: ")" + delimiter + '"'.
  for (uint32_t at = quote + 2 + n;; ++at) {
    int d = in.byteAt(at);
    if (d < 0) return 0;  // never closed: not a raw string
    if (d != ')') continue;
    uint32_t k = 0;
    while (k < n && in.byteAt(at + 1 + k) == static_cast<unsigned char>(delimiter[k])) ++k;
    if (k == n && in.byteAt(at + 1 + n) == '"') {
      in.takeRaw(at + 2 + n);
      *id = kTokStringValue;
      *length = in.length();
      return 1;
    }
  }
}

int Lexer::matchWildcard(int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  in.step();  // the backslash
  constexpr int kLongest = 40;
  char word[kLongest];
  uint32_t ends[kLongest];
  int count = 0;
  while (count < kLongest) {
    int c = in.peek();
    if (c < 0 || !kWildcardText.in[c]) break;
    word[count] = static_cast<char>(c);
    in.step();
    ends[count] = in.length();
    ++count;
  }
  int bestLength = 0;
  for (int32_t w = kTokFirstWildcard; w <= kTokLastWildcard; ++w) {
    const char* text = canonicalText(w) + 1;  // past the backslash
    int n = static_cast<int>(strlen(text));
    if (n > bestLength && n <= count && memcmp(word, text, n) == 0) {
      bestLength = n;
      *id = w;
    }
  }
  if (bestLength == 0) return 0;
  *length = ends[bestLength - 1];
  return 1;
}

// Operators and punctuators, longest first by construction; numbers.
int Lexer::matchOperator(int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  int32_t tok = 0;
  uint32_t end = 0;
  auto take = [&](int32_t t) {
    in.step();
    tok = t;
    end = in.length();
  };
  int c = in.peek();
  switch (c) {
    case '+':
      take(kTokPlus);
      c = in.peek();
      if (c == '+') take(kTokPlusPlus);
      else if (c == '=') take(kTokPlusAssign);
      break;
    case '&':
      take(kTokAmp);
      c = in.peek();
      if (c == '&') take(kTokAndAnd);
      else if (c == '=') take(kTokAmpAssign);
      break;
    case '=':
      take(kTokAssign);
      if (in.peek() == '=') take(kTokEqual);
      break;
    case '@': take(kTokAt); break;
    case '}': take(kTokRightBrace); break;
    case ')': take(kTokRightParen); break;
    case ']': take(kTokRightBracket); break;
    case ',': take(kTokComma); break;
    case ';': take(kTokSemicolon); break;
    case '{': take(kTokLeftBrace); break;
    case '(': take(kTokLeftParen); break;
    case '[': take(kTokLeftBracket); break;
    case '?': take(kTokQuestion); break;
    case '~': take(kTokTilde); break;
    case ':':
      take(kTokColon);
      if (in.peek() == ':') take(kTokColonColon);
      break;
    case '-':
      take(kTokMinus);
      c = in.peek();
      if (c == '-') {
        take(kTokMinusMinus);
      } else if (c == '=') {
        take(kTokMinusAssign);
      } else if (c == '>') {
        take(kTokArrow);
        if (in.peek() == '*') take(kTokArrowStar);
      }
      break;
    case '/':
      take(kTokSlash);
      if (in.peek() == '=') take(kTokSlashAssign);
      break;
    case '.':
      take(kTokDot);
      c = in.peek();
      if (isDigit(c)) {
        tok = kTokFloatValue;
        matchFraction(tok, end);
      } else if (c == '*') {
        take(kTokDotStar);
      } else if (c == '.') {
        in.step();  // ".." alone is two dots
        if (in.peek() == '.') take(kTokEllipsis);
      }
      break;
    case '>':
      take(kTokGreater);
      c = in.peek();
      if (c == '=') {
        take(kTokGreaterEqual);
      } else if (c == '>') {
        take(kTokShiftRight);
        if (in.peek() == '=') take(kTokShiftRightAssign);
      }
      break;
    case '<':
      take(kTokLess);
      c = in.peek();
      if (c == '=') {
        take(kTokLessEqual);
      } else if (c == '<') {
        take(kTokShiftLeft);
        if (in.peek() == '=') take(kTokShiftLeftAssign);
      }
      break;
    case '%':
      take(kTokPercent);
      if (in.peek() == '=') take(kTokPercentAssign);
      break;
    case '*':
      take(kTokStar);
      if (in.peek() == '=') take(kTokStarAssign);
      break;
    case '!':
      take(kTokNot);
      if (in.peek() == '=') take(kTokNotEqual);
      break;
    case '|':
      take(kTokPipe);
      c = in.peek();
      if (c == '|') take(kTokOrOr);
      else if (c == '=') take(kTokPipeAssign);
      break;
    case '^':
      take(kTokCaret);
      if (in.peek() == '=') take(kTokCaretAssign);
      break;
    case '0':
      matchZeroNumber(tok, end);
      break;
    case '1': case '2': case '3': case '4': case '5':
    case '6': case '7': case '8': case '9':
      matchDecimalNumber(tok, end);
      break;
    default:
      return 0;
  }
  *id = tok;
  *length = end;
  return 1;
}

// A number starting with a nonzero digit: an integer, with a suffix, or a
// floating number by its fraction, exponent or a directly following f.
void Lexer::matchDecimalNumber(int32_t& id, uint32_t& end) {
  ContinuationFilter& in = input_;
  in.step();
  runDigits(kDigits.in, true);
  id = kTokIntValue;
  end = in.length();
  int c = in.peek();
  if (c == '.') {
    in.step();
    id = kTokFloatValue;
    end = in.length();
    matchFraction(id, end);
  } else if (c == 'e' || c == 'E') {
    if (matchExponent()) {
      id = kTokFloatValue;
      end = in.length();
      matchFloatSuffix(end);
    }
  } else if (c == 'f' || c == 'F') {
    in.step();
    id = kTokFloatValue;
    end = in.length();
  } else if (isU(c) || isL(c)) {
    matchIntegerSuffix(end);
  }
}

// A number starting with a zero: "0" alone; hexadecimal digits with or
// without an x after the zero; a floating number when only decimal digits
// come before a "." or before an exponent with a sign. Without a sign an
// e is a hexadecimal digit.
void Lexer::matchZeroNumber(int32_t& id, uint32_t& end) {
  ContinuationFilter& in = input_;
  in.step();
  id = kTokZero;
  end = in.length();
  int c = in.peek();
  if (c == 'x' || c == 'X') {
    in.step();
    if (!isHex(in.peek())) return;  // "0", then a name starting with x
    runDigits(kHexDigits.in, false);
    id = kTokIntValue;
    end = in.length();
    matchIntegerSuffix(end);
    return;
  }
  bool decimal = true;
  for (;;) {
    c = in.peek();
    if (isDigit(c)) {
      in.run(kDigits.in);
      id = kTokIntValue;
      end = in.length();
      continue;
    }
    if (c == 'e' || c == 'E') {
      in.step();
      id = kTokIntValue;
      end = in.length();
      if (decimal) {
        int sign = in.peek();
        if (sign == '+' || sign == '-') {
          in.step();
          if (!isDigit(in.peek())) return;  // the number ends before the sign
          runDigits(kDigits.in, false);
          id = kTokFloatValue;
          end = in.length();
          matchFloatSuffix(end);
          return;
        }
      }
      decimal = false;
      continue;
    }
    if (isHexLetter(c)) {
      in.step();
      decimal = false;
      id = kTokIntValue;
      end = in.length();
      continue;
    }
    if (c == '.' && decimal) {
      in.step();
      id = kTokFloatValue;
      end = in.length();
      matchFraction(id, end);
      return;
    }
    if (c == '\'' && isSeparator(kHexDigits.in)) {
      in.step();  // a digit separator: the digits after it follow
      continue;
    }
    if (id == kTokIntValue && (isU(c) || isL(c))) matchIntegerSuffix(end);
    return;
  }
}

// After the "." of a floating number: digits, an exponent, a suffix.
void Lexer::matchFraction(int32_t& id, uint32_t& end) {
  ContinuationFilter& in = input_;
  id = kTokFloatValue;
  runDigits(kDigits.in, false);
  end = in.length();
  int c = in.peek();
  if (c == 'e' || c == 'E') {
    if (!matchExponent()) return;
    end = in.length();
  }
  matchFloatSuffix(end);
}

// At an e or E: the exponent with an optional sign and at least one digit.
bool Lexer::matchExponent() {
  ContinuationFilter& in = input_;
  in.step();
  int c = in.peek();
  if (c == '+' || c == '-') {
    in.step();
    c = in.peek();
  }
  if (!isDigit(c)) return false;
  runDigits(kDigits.in, false);
  return true;
}

// At a single quote: whether it is a digit separator, that is, directly
// followed by a digit of the class (the caller knows that one came before).
bool Lexer::isSeparator(const bool* digits) {
  ContinuationFilter& in = input_;
  int after = in.byteAt(in.length() + 1);
  return after >= 0 && digits[after];
}

// The digits of a number, with the digit separators of C++14 (1'000'000):
// a single quote between two digits belongs to the number, so its text
// stays as written. `digitBefore`: a digit was read just before.
void Lexer::runDigits(const bool* digits, bool digitBefore) {
  ContinuationFilter& in = input_;
  for (;;) {
    uint32_t before = in.length();
    in.run(digits);
    if (!digitBefore && in.length() == before) return;
    if (in.peek() != '\'' || !isSeparator(digits)) return;
    in.step();
    digitBefore = false;  // the digit after the quote is read next
  }
}

void Lexer::matchFloatSuffix(uint32_t& end) {
  ContinuationFilter& in = input_;
  int c = in.peek();
  if (c == 'f' || c == 'F' || isL(c)) {
    in.step();
    end = in.length();
  }
}

// u, ul, ull, l, ll, lu, llu, lul, each letter in either case.
void Lexer::matchIntegerSuffix(uint32_t& end) {
  ContinuationFilter& in = input_;
  int c = in.peek();
  if (isU(c)) {
    in.step();
    end = in.length();
    if (isL(in.peek())) {
      in.step();
      end = in.length();
      if (isL(in.peek())) {
        in.step();
        end = in.length();
      }
    }
  } else if (isL(c)) {
    in.step();
    end = in.length();
    c = in.peek();
    if (isL(c)) {
      in.step();
      end = in.length();
      if (isU(in.peek())) {
        in.step();
        end = in.length();
      }
    } else if (isU(c)) {
      in.step();
      end = in.length();
      if (isL(in.peek())) {
        in.step();
        end = in.length();
      }
    }
  }
}

// A name, which is a keyword when its whole text is a word of an enabled
// set (a keyword directly followed by a letter, digit or "_" is a name).
int Lexer::matchWord(int* type, int32_t* id, uint32_t* length) {
  ContinuationFilter& in = input_;
  in.step();
  in.run(kIdentChar.in);
  uint32_t n = in.length();
  const char* p = in.tokenStart();
  uint32_t wordLength = n;
  char joined[32];
  const Array<uint32_t>& offsets = in.continuationOffsets();
  if (!offsets.IsEmpty()) {
    // Keywords are at most 16 bytes; only a short name needs joining.
    wordLength = 0;
    uint32_t at = 0;
    for (uint32_t offset : offsets) {
      if (offset >= n) break;
      uint32_t piece = offset - at;
      if (wordLength + piece > sizeof(joined)) {
        wordLength = sizeof(joined) + 1;
        break;
      }
      memcpy(joined + wordLength, p + at, piece);
      wordLength += piece;
      at = offset + (p[offset + 1] == '\r' ? 3 : 2);
    }
    if (wordLength <= sizeof(joined) && wordLength + (n - at) <= sizeof(joined)) {
      memcpy(joined + wordLength, p + at, n - at);
      wordLength += n - at;
      p = joined;
    } else {
      wordLength = sizeof(joined) + 1;  // too long for a keyword
    }
  }
  uint8_t sets = enabledKeywordSets();
  int32_t keyword = sets && wordLength <= sizeof(joined) ? lookupKeyword(p, wordLength, sets) : 0;
  if (keyword) {
    *type = kLexKeyword;
    *id = keyword;
  } else {
    *type = kLexIdentifier;
    *id = kTokIdentifier;
  }
  *length = n;
  return 1;
}

}  // namespace vexa
