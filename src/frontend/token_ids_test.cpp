// Tests of the id lists (token_ids.def, preprocessor_ids.def,
// directive_ids.def): a few entries checked by hand, then every entry
// against the keyword table, the canonical texts and the scanner.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frontend/canonical_text.h"
#include "frontend/keyword_table.h"
#include "frontend/scanner.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"
#include "platform/memory_file.h"

namespace vexa {
namespace {

// The sets are bits that can be joined with | into one lookup mask, and the short names keep the
// rows below readable.
constexpr uint8_t A = kKeywordSetA, B = kKeywordSetB, C = kKeywordSetC, D = kKeywordSetD;
constexpr uint8_t kAllSets = A | B | C | D;

// The word must not be null, since its length is taken with strlen; callers with an optional word
// test it first.
int32_t keywordOf(const char* word, uint8_t sets) {
  return lookupKeyword(word, static_cast<uint32_t>(strlen(word)), sets);
}

TEST(TokenIds, AFewEntriesByHand) {
  struct Row {
    int32_t enumerator;
    int32_t id;
    const char* text;  // the canonical text
    const char* word;  // a keyword spelling of the id, or null
    uint8_t set;       // the set of that spelling
  } rows[] = {
      {kTokPlusAssign, 1, "+=", nullptr, 0},
      {kTokAndAnd, 3, "&&", "and", B},
      {kTokAsm, 5, "asm", "__asm__", A},
      {kTokBoolValue, 10, "<bool_value>", "false", B},
      {kTokClass, 16, "class", "class", B},
      {kTokIdentifier, 50, "<ID>", nullptr, 0},
      {kTokRestrict, 87, "", "restrict", A},
      {kTokThrow, 104, "throw", "throws", C},
      {kTokZero, 120, "0", nullptr, 0},
      {kTokIfNotExists, 126, "", "__if_not_exists", A},
      {kTokUnknownT, 130, "__unknown_t", "__unknown_t", D},
      {kTokImport, 139, "import", "import", C},
      {kTokCommentText, 259, "<comment_text>", nullptr, 0},
      {kTokFirstWildcard, 300, "\\and", nullptr, 0},
      {kTokLastWildcard, 358, "\\is-typedef", nullptr, 0},
      {kTokHashHash, 501, "##", nullptr, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.enumerator, r.id);
    EXPECT_STREQ(canonicalText(r.id), r.text) << r.id;
    if (!r.word) continue;
    EXPECT_EQ(keywordOf(r.word, r.set), r.id) << r.word;
    // The complement asks all the other sets at once: "false" gives 10 with B and must give 0 with
    // A | C | D. The cast is needed because ~ works on int.
    EXPECT_EQ(keywordOf(r.word, static_cast<uint8_t>(kAllSets & ~r.set)), 0) << r.word;
  }
  EXPECT_EQ(kTokEnd, -1);
  EXPECT_EQ(kTokUnknown, -2);
  EXPECT_EQ(kTokScanError, -3);
  // These numbers repeat ordinary ids: kPreAssert and kTokPlusAssign are both 1, kDirLine and
  // kTokAndAnd both 3.
  EXPECT_EQ(kPreAssert, 1);
  EXPECT_EQ(kPreInclude, 13);
  EXPECT_EQ(kPreWarning, 22);
  EXPECT_EQ(kDirHash, 0);
  EXPECT_EQ(kDirLine, 3);
}

// The Stored argument of each .def entry is pasted unchanged into the rows below, so the words
// used there must name bool constants in scope here.
constexpr bool Canonical = false, Scanned = true;

// Every id with a text of its own, with the text and whether its tokens keep
// what was scanned.
struct Listed {
  int32_t id;
  std::string text;
  bool scanned;
};

// One RULE_WILDCARDS entry makes two rows: the rule "expression" gives "\do-expression" and
// "\any-expression". Rule must be a string literal, as it is joined to the prefix by literal
// concatenation.
const Listed kListed[] = {
#define TOKEN(Name, Id, Text, Stored) {Id, Text, Stored},
#define KEYWORD(Name, Id, Spelling, Set, Stored) {Id, Spelling, Stored},
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) {Id, "", Scanned},
#define WILDCARD(Id, Text) {Id, Text, Canonical},
#define RULE_WILDCARDS(DoId, AnyId, Rule) {DoId, "\\do-" Rule, Canonical}, {AnyId, "\\any-" Rule, Canonical},
#include "frontend/token_ids.def"
};

TEST(TokenIds, EveryIdHasItsTextAndKeepsWhatItSays) {
  for (const Listed& l : kListed) {
    EXPECT_EQ(canonicalText(l.id), l.text) << l.id;
    EXPECT_EQ(canonicalKey(l.id), DString(l.text.c_str())) << l.id;
    // The keyword kind is passed because preprocessor and directive tokens keep their scanned text
    // whatever their id, which would hide the per-id answer.
    EXPECT_EQ(usesCanonicalTextFor(l.id, TokenKind::keyword), !l.scanned) << l.id;
  }
  // Walks the numbers rather than the list, so a gap between the two bounds fails too: an id
  // without a text gives "", whose first character is not a backslash.
  for (int32_t id = kTokFirstWildcard; id <= kTokLastWildcard; ++id)
    EXPECT_EQ(canonicalText(id)[0], '\\') << id;
}

// Every keyword spelling, with the id it scans as and whether it is that
// id's canonical text (false for aliases and the ids without a text).
struct Word {
  const char* word;
  int32_t id;
  uint8_t set;
  bool isText;
};

// An alias carries no number of its own, so its id is looked up through the enumerator of the
// entry it names.
const Word kWords[] = {
#define KEYWORD(Name, Id, Spelling, Set, Stored) {Spelling, Id, Set, true},
#define KEYWORD_WITHOUT_TEXT(Name, Id, Spelling, Set) {Spelling, Id, Set, false},
#define ALIAS(Spelling, Name, Set) {Spelling, kTok##Name, Set, false},
#include "frontend/token_ids.def"
};

TEST(TokenIds, EveryKeywordScansAsItsIdInItsSetOnly) {
  for (const Word& w : kWords) {
    EXPECT_EQ(keywordOf(w.word, w.set), w.id) << w.word;
    // A spelling listed a second time under another set would be found here and fail.
    EXPECT_EQ(keywordOf(w.word, static_cast<uint8_t>(kAllSets & ~w.set)), 0) << w.word;
    if (w.isText) {
      EXPECT_STREQ(canonicalText(w.id), w.word) << w.word;
    } else {
      // "and" scans as 3, whose text is "&&"; for an id without a text the comparison is with "".
      EXPECT_STRNE(canonicalText(w.id), w.word) << w.word;
    }
  }
}

TEST(TokenIds, NoTwoPreprocessorWordsOrDirectivesShareAnId) {
  const int32_t words[] = {
#define PREPROCESSOR_WORD(Name, Id, Spelling) Id,
#include "frontend/preprocessor_ids.def"
  };
  const int32_t directives[] = {
#define BARE_DIRECTIVE(Name, Id) Id,
#define DIRECTIVE(Name, Id, Spelling) Id,
#include "frontend/directive_ids.def"
  };
  // A set drops duplicates, so it is smaller than the array as soon as two entries share a number.
  // Aliases are left out above because they reuse an id on purpose.
  EXPECT_EQ(std::set<int32_t>(std::begin(words), std::end(words)).size(), std::size(words));
  EXPECT_EQ(std::set<int32_t>(std::begin(directives), std::end(directives)).size(),
            std::size(directives));
}

TEST(TokenIds, EveryPreprocessorWordAndDirectiveScansAsItsId) {
  struct Line {
    std::string text;
    int32_t id;
    const char* kind;
  } lines[] = {
#define PREPROCESSOR_WORD(Name, Id, Spelling) {"#" Spelling, Id, TokenKind::preprocessor},
#define PREPROCESSOR_ALIAS(Spelling, Name) {"#" Spelling, kPre##Name, TokenKind::preprocessor},
#include "frontend/preprocessor_ids.def"
#define BARE_DIRECTIVE(Name, Id) {"#", Id, TokenKind::directive},
#define DIRECTIVE(Name, Id, Spelling) {"#" Spelling, Id, TokenKind::directive},
#include "frontend/directive_ids.def"
  };
  MemoryFile memory;
  MessageStream messages(memory.file());
  Scanner scanner(&messages);
  for (const Line& l : lines) {
    // A fresh unit for each line makes first() the token of this line and not of an earlier one.
    Unit unit;
    unit.setName("t.h");
    scanner.scanText(l.text.data(), static_cast<uint32_t>(l.text.size()), unit);
    const Token* t = unit.tokens.first();
    // ASSERT leaves the test on null, before the checks below follow the pointer.
    ASSERT_NE(t, nullptr) << l.text;
    EXPECT_EQ(t->id, l.id) << l.text;
    // Compares addresses, not characters; with overlapping ids, the id alone would not tell a
    // directive from a preprocessor word.
    EXPECT_EQ(t->kind, l.kind) << l.text;
    EXPECT_STREQ(t->text.Text(), l.text.c_str());
    // The "#" and its word must come out as one single token.
    EXPECT_EQ(t->nextToken(), nullptr) << l.text;
  }
  // The stream is shared by all the lines, so this one check covers a message from any of them.
  EXPECT_EQ(memory.text(), "");
}

}  // namespace
}  // namespace vexa
