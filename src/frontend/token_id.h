// Token ids. Ordinary tokens use the numbers of token_ids.def; preprocessor
// words and directives have their own small numbers (PreprocessorId,
// DirectiveId), which overlap with the ordinary ones, so those tokens are
// told apart by their kind first.
#pragma once

#include <cstdint>

namespace vexa {

enum TokenId : int32_t {
#define SENTINEL(Name, Id) kTok##Name = Id,
#define TOKEN(Name, Id, Text, Stored) kTok##Name = Id,
#define KEYWORD(Name, Id, Spelling, Set, Stored) kTok##Name = Id,
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) kTok##Name = Id,
#define RANGE_BOUND(Name, Id) kTok##Name = Id,
#include "frontend/token_ids.def"
};

// Ids of "Preprocessor" tokens.
enum PreprocessorId : int32_t {
  kPreAssert = 1,
  kPreDefine = 3,
  kPreElif = 5,
  kPreElse = 6,
  kPreEndif = 7,
  kPreError = 8,
  kPreIf = 10,
  kPreIfdef = 11,
  kPreIfndef = 12,
  kPreInclude = 13,  // include and import
  kPreIncludeNext = 14,
  kPreUnassert = 20,
  kPreUndef = 21,
  kPreWarning = 22,
};

// Ids of the "Directive" token that starts a directive line.
enum DirectiveId : int32_t {
  kDirHash = 0,  // a bare "#"
  kDirPragma = 1,
  kDirIdent = 2,
  kDirLine = 3,
};

}  // namespace vexa
