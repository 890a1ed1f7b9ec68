// Token ids. Ordinary tokens use the numbers of token_ids.def; preprocessor
// words and directives have their own small numbers (PreprocessorId,
// DirectiveId, from preprocessor_ids.def and directive_ids.def), which
// overlap with the ordinary ones, so those tokens are told apart by their
// kind first.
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
#define PREPROCESSOR_WORD(Name, Id, Spelling) kPre##Name = Id,
#include "frontend/preprocessor_ids.def"
};

// Ids of the "Directive" token that starts a directive line.
enum DirectiveId : int32_t {
#define BARE_DIRECTIVE(Name, Id) kDir##Name = Id,
#define DIRECTIVE(Name, Id, Spelling) kDir##Name = Id,
#include "frontend/directive_ids.def"
};

}  // namespace vexa
