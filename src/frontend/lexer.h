// Lexer: recognises the next token of the input. It tries a fixed sequence
// of recognisers and takes the first that matches; each recogniser takes
// the longest match:
//   1. comments (by comment state: code, line comment, block comment),
//   2. preprocessor words and 3. directives, once per line at its start,
//   4. whitespace, 5. string and character literals (raw ones too), 6. "#" and "##" on
//   preprocessor lines, 7. wildcard words (when switched on), 8. operators,
//   punctuators and numbers, 9. the keyword sets switched on, 10. names.
// A byte that nothing accepts is an unknown character of length 1.
//
// The recognisers are written by hand over the continuation filter: each is
// a tight loop over the bytes in memory, with line continuations passed
// over exactly where the filter's rule puts them.
#pragma once

#include <cstdint>

#include "frontend/char_source.h"
#include "frontend/continuation_filter.h"
#include "frontend/line_counter.h"
#include "frontend/token_kind.h"

namespace vexa {

class Lexer {
public:
  enum LineState : int { kLineNone = 0, kLineDirective = 1, kLinePreprocessor = 2 };
  enum CommentState : int { kInCode = 0, kInLineComment = 1, kInBlockComment = 2 };

  // Puts `source` below the line counter and the continuation filter and
  // resets every layer: line 1, column 1, at a line start, in code.
  void attach(CharSource* source);

  // Recognises the token at the current position without accepting it.
  // Returns 1 with its LexType, id and raw length (continuations included);
  // 0 for an unknown character (type kLexUnknown, id 0, length 1); -1 when
  // the input cannot be read.
  int next(int* type, int32_t* id, uint32_t* length);
  // The commonest tokens of code straight from a whole-input buffer: names
  // and keywords, blanks and line breaks, and the punctuators that are one
  // byte in every case. True with what `next` would have given; false,
  // having changed nothing, when the token is of another sort or has a line
  // continuation within or directly after it: then `next` must be asked.
  bool nextCommon(int* type, int32_t* id, uint32_t* length);

  ContinuationFilter& input() { return input_; }
  const LineCounter& lines() const { return lines_; }

  // Switches; this compiler scans C, C++ and the feature words.
  bool cKeywords = true;
  bool cppKeywords = true;
  bool featureKeywords = true;
  bool aspectKeywords = false;
  bool wildcards = false;
  bool macroMode = false;

  int lineState = kLineNone;
  bool directiveAllowed = true;
  int commentState = kInCode;

private:
  int matchComment(int32_t* id, uint32_t* length);
  int matchDirectiveLine(int* type, int32_t* id, uint32_t* length);
  int matchLiteral(int32_t* id, uint32_t* length);
  // A raw string literal, from its prefix to the quote after ")" and its
  // delimiter, read without taking line continuations out.
  int matchRawString(int32_t* id, uint32_t* length);
  int matchWildcard(int32_t* id, uint32_t* length);
  int matchOperator(int32_t* id, uint32_t* length);
  int matchWord(int* type, int32_t* id, uint32_t* length);
  void matchZeroNumber(int32_t& id, uint32_t& end);
  void matchDecimalNumber(int32_t& id, uint32_t& end);
  void matchFraction(int32_t& id, uint32_t& end);
  bool matchExponent();
  bool isSeparator(const bool* digits);
  void runDigits(const bool* digits, bool digitBefore);
  void matchFloatSuffix(uint32_t& end);
  void matchIntegerSuffix(uint32_t& end);
  uint8_t enabledKeywordSets() const;

  ContinuationFilter input_;
  LineCounter lines_;
  // Where the last literal that found no closing quote stopped (the end of
  // the input or a byte no literal may hold), by quote: 0 for '"', 1 for
  // "'". A later literal that starts before that point and reaches a byte
  // the failed one had read in the same state fails the same way, so it
  // need not read on: without this, many unpaired quotes would make the
  // scan quadratic.
  uint64_t literalStop_[2] = {0, 0};
};

}  // namespace vexa
