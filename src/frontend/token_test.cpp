// Tests of Token: canonical texts, flags, cloning, printing, the free list
// and the rule that a linked element is never destroyed.
#include "frontend/token.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frontend/canonical_text.h"
#include "frontend/token_kind.h"
#include "frontend/token_list.h"

namespace vexa {
namespace {

std::string printed(const Token& t) {
  String s;
  StringOutput out(s);
  t.print(out);
  return std::string(s.Text(), s.Length());
}

TEST(TokenTest, CanonicalTexts) {
  struct Row {
    int32_t id;
    const char* text;
  } rows[] = {{1, "+="},       {3, "&&"},          {10, "<bool_value>"}, {21, "::"},
              {36, "..."},     {50, "<ID>"},       {82, "->*"},          {87, ""},
              {94, ""},        {104, "throw"},     {120, "0"},           {123, ""},
              {124, "__int64"}, {139, "import"},   {140, ""},            {200, "<white_space>"},
              {259, "<comment_text>"}, {300, "\\and"}, {316, "\\do-expression"},
              {335, "\\do-statement-seq"}, {336, "\\any-expression"},
              {346, "\\any-parameter-declaration-clause"}, {358, "\\is-typedef"},
              {328, "\\do-class-specifier"}, {329, "\\do-member-specifi" "cation"},
              {349, "\\any-member-specifi" "cation"}, {355, "\\any-statement-seq"},
              {500, "#"},      {501, "##"},        {-1, ""},             {-2, ""},
              {9999, ""}};
  for (const Row& r : rows) EXPECT_STREQ(canonicalText(r.id), r.text) << r.id;
  EXPECT_EQ(canonicalKey(3), DString("&&"));
}

TEST(TokenTest, WhichIdsKeepTheirScannedText) {
  const int32_t keep[] = {5, 9, 10, 15, 23, 44, 50, 53, 55, 87, 94, 98, 110, 116, 117, 121, 122, 123,
                          125, 126, 200, 259};
  for (int32_t id = -3; id <= 600; ++id) {
    bool kept = false;
    for (int32_t k : keep) kept = kept || k == id;
    EXPECT_EQ(usesCanonicalTextFor(id, TokenKind::keyword), !kept) << id;
    EXPECT_FALSE(usesCanonicalTextFor(id, TokenKind::preprocessor)) << id;
    EXPECT_FALSE(usesCanonicalTextFor(id, TokenKind::directive)) << id;
  }
}

TEST(TokenTest, ConstructionInternsOrReplacesTheText) {
  Token amp(3, TokenKind::keyword, "and");
  EXPECT_STREQ(amp.text.Text(), "&&");
  Token name(50, TokenKind::identifier, "abc");
  EXPECT_EQ(name.text, DString("abc"));  // interned: the same item
  Token none(50, TokenKind::identifier, static_cast<const char*>(nullptr));
  EXPECT_STREQ(none.text.Text(), "<ID>");
  Token unknown(-2, nullptr, "$");
  EXPECT_STREQ(unknown.text.Text(), "");
  Token pre(3, TokenKind::preprocessor, "#define");
  EXPECT_STREQ(pre.text.Text(), "#define");
  EXPECT_EQ(pre.location.Get(), nullptr);
  EXPECT_EQ(pre.nextToken(), nullptr);
}

TEST(TokenTest, FlagsFollowTheKind) {
  struct Row {
    const char* kind;
    uint16_t flags;
  } rows[] = {{TokenKind::comment, kTokenIsComment},  {TokenKind::cpp, kTokenIsCpp},
              {TokenKind::wildcard, kTokenIsCpp},     {TokenKind::leftParen, kTokenIsCpp},
              {TokenKind::comma, kTokenIsCpp},        {TokenKind::rightParen, kTokenIsCpp},
              {TokenKind::keyword, kTokenIsCpp},      {TokenKind::identifier, kTokenIsCpp},
              {TokenKind::whitespace, 0},             {TokenKind::preprocessor, 0},
              {TokenKind::directive, 0},              {TokenKind::macroOperator, 0},
              {nullptr, 0}};
  for (const Row& r : rows) {
    Token t(50, r.kind, "x");
    EXPECT_EQ(t.flags, r.flags) << (r.kind ? r.kind : "null");
  }
  // Kinds are compared by address: an equal text elsewhere is no kind.
  static const char otherComment[] = "Comment";
  Token t(259, otherComment, "x");
  EXPECT_FALSE(t.isComment());
  EXPECT_EQ(t.kind, nullptr);
  EXPECT_TRUE(Token(16, TokenKind::keyword, "class").isWord());
  EXPECT_TRUE(Token(50, TokenKind::identifier, "x").isWord());
  EXPECT_FALSE(Token(55, TokenKind::cpp, "1").isWord());
}

// A token keeps its kind in one byte and gives back the kind's own
// pointer; assigning a kind changes it.
TEST(TokenTest, KindReadsAndAssignsAsThePointer) {
  for (int i = 0; i < TokenKind::kCount; ++i) {
    const char* kind = TokenKind::kByNumber[i];
    Token t(50, kind, "x");
    EXPECT_EQ(static_cast<const char*>(t.kind), kind) << (kind ? kind : "null");
    EXPECT_TRUE(t.kind == kind);
    const char* read = t.kind;
    EXPECT_EQ(read, kind);
  }
  struct Row {
    TokenKind::Number number;
    const char* kind;
  } rows[] = {{TokenKind::kNone, nullptr},
              {TokenKind::kComment, TokenKind::comment},
              {TokenKind::kPreprocessor, TokenKind::preprocessor},
              {TokenKind::kMacroOperator, TokenKind::macroOperator},
              {TokenKind::kDirective, TokenKind::directive},
              {TokenKind::kCpp, TokenKind::cpp},
              {TokenKind::kKeyword, TokenKind::keyword},
              {TokenKind::kIdentifier, TokenKind::identifier},
              {TokenKind::kWhitespace, TokenKind::whitespace},
              {TokenKind::kWildcard, TokenKind::wildcard},
              {TokenKind::kLeftParen, TokenKind::leftParen},
              {TokenKind::kComma, TokenKind::comma},
              {TokenKind::kRightParen, TokenKind::rightParen}};
  for (const Row& r : rows) {
    EXPECT_EQ(static_cast<const char*>(TokenKindField(r.number)), r.kind) << int(r.number);
    EXPECT_EQ(TokenKind::numberOf(r.kind), r.number);
  }
  Token t(50, TokenKind::identifier, "x");
  t.kind = TokenKind::keyword;
  EXPECT_EQ(t.kind, TokenKind::keyword);
  EXPECT_TRUE(t.isWord());
  t.kind = nullptr;
  EXPECT_FALSE(t.kind);
  EXPECT_FALSE(t.isWord());
  Token other(16, TokenKind::comment, "/*");
  t.kind = other.kind;
  EXPECT_EQ(t.kind, TokenKind::comment);
  // Small tokens: the kind takes no word of its own.
  EXPECT_LE(sizeof(Token), 64u);
}

// The continuations and the output condition share one side-table entry;
// each keeps its value whichever of them comes first.
TEST(TokenTest, ContinuationsAndConditionKeepEachOther) {
  // Only stored and compared here, never followed.
  alignas(8) static char places[2][16];
  OutputCondition* first = reinterpret_cast<OutputCondition*>(places[0]);
  OutputCondition* second = reinterpret_cast<OutputCondition*>(places[1]);

  Token plain(50, TokenKind::identifier, "a");
  EXPECT_EQ(plain.continuations(), nullptr);
  EXPECT_EQ(plain.condition(), nullptr);
  plain.setCondition(first);
  EXPECT_EQ(plain.condition(), first);
  EXPECT_EQ(plain.continuations(), nullptr);
  plain.setCondition(nullptr);
  EXPECT_EQ(plain.condition(), nullptr);

  // Condition first, then continuations, then another condition.
  Token a(50, TokenKind::identifier, "abc");
  a.setCondition(first);
  a.newContinuations().Append(1);
  EXPECT_EQ(a.condition(), first);
  ASSERT_NE(a.continuations(), nullptr);
  EXPECT_EQ(a.continuations()->Count(), 1);
  a.setCondition(second);
  EXPECT_EQ(a.condition(), second);
  EXPECT_EQ((*a.continuations())[0], 1);
  a.setCondition(nullptr);
  EXPECT_EQ(a.condition(), nullptr);
  ASSERT_NE(a.continuations(), nullptr);

  // Continuations first; new ones replace the old ones and keep the condition.
  Token b(50, TokenKind::identifier, "abc");
  b.newContinuations().Append(2);
  b.setCondition(first);
  Array<int32_t>& again = b.newContinuations();
  EXPECT_EQ(again.Count(), 0);
  again.Append(1);
  again.Append(0);
  EXPECT_EQ(b.condition(), first);
  EXPECT_EQ(b.continuations()->Count(), 2);
  EXPECT_EQ(printed(b), "a\\\n\\\nbc");

  // A clone copies the continuations but takes no condition.
  Token* copy = b.clone();
  EXPECT_EQ(copy->condition(), nullptr);
  ASSERT_NE(copy->continuations(), nullptr);
  EXPECT_EQ(copy->continuations()->Count(), 2);
  copy->destroy();
}

// The rare parts wait in a side table; a clone gets its own entry, so
// changing one token's parts leaves the other's alone.
TEST(TokenTest, ACloneHasItsOwnContinuations) {
  alignas(8) static char places[2][16];
  OutputCondition* first = reinterpret_cast<OutputCondition*>(places[0]);
  OutputCondition* second = reinterpret_cast<OutputCondition*>(places[1]);
  uint64_t entriesBefore = tokenStorageStats().withExtras;

  Token* t = new Token(50, TokenKind::identifier, "abcd");
  Array<int32_t>& pieces = t->newContinuations();
  pieces.Append(1);
  pieces.Append(2);
  t->setCondition(first);
  Token* copy = t->clone();
  EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore + 2);
  EXPECT_EQ(copy->condition(), nullptr);
  ASSERT_NE(copy->continuations(), nullptr);
  EXPECT_EQ(printed(*copy), "a\\\nbc\\\nd");

  copy->newContinuations().Append(3);
  copy->setCondition(second);
  EXPECT_EQ(t->condition(), first);
  ASSERT_EQ(t->continuations()->Count(), 2);
  EXPECT_EQ(printed(*t), "a\\\nbc\\\nd");
  EXPECT_EQ(printed(*copy), "abc\\\nd");
  EXPECT_EQ(copy->condition(), second);

  // The original goes first; the clone keeps everything it has.
  t->destroy();
  EXPECT_EQ(copy->condition(), second);
  EXPECT_EQ(printed(*copy), "abc\\\nd");
  copy->destroy();
  EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore);
}

// A token without rare parts has no entry: clearing the last part drops it,
// and a destroyed token's entry goes with it, so a new token made in the
// recycled storage starts clean.
TEST(TokenTest, RecycledStorageKeepsNoRareParts) {
  alignas(8) static char place[16];
  OutputCondition* c = reinterpret_cast<OutputCondition*>(place);
  uint64_t entriesBefore = tokenStorageStats().withExtras;

  Token* onlyCondition = new Token(50, TokenKind::identifier, "a");
  onlyCondition->setCondition(c);
  EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore + 1);
  onlyCondition->setCondition(nullptr);
  EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore);
  EXPECT_EQ(onlyCondition->flags, kTokenIsCpp);
  onlyCondition->setCondition(nullptr);  // nothing to clear
  EXPECT_EQ(onlyCondition->condition(), nullptr);
  onlyCondition->destroy();

  struct Row {
    bool condition;
    bool continuations;
  } rows[] = {{true, false}, {false, true}, {true, true}};
  for (const Row& r : rows) {
    TokenList list;
    Token* t = new Token(50, TokenKind::identifier, "abc");
    if (r.condition) t->setCondition(c);
    if (r.continuations) t->newContinuations().Append(1);
    void* storage = t;
    list.append(t);
    list.clear();  // destroys t
    EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore);

    Token* fresh = new Token(50, TokenKind::identifier, "abc");
    ASSERT_EQ(static_cast<void*>(fresh), storage);  // the free list hands back t's storage
    EXPECT_EQ(fresh->condition(), nullptr);
    EXPECT_EQ(fresh->continuations(), nullptr);
    EXPECT_EQ(fresh->flags, kTokenIsCpp);
    EXPECT_EQ(printed(*fresh), "abc");
    // Setting a part on the new token does not bring back the old ones.
    fresh->setCondition(c);
    EXPECT_EQ(fresh->continuations(), nullptr);
    fresh->setCondition(nullptr);
    fresh->newContinuations();
    EXPECT_EQ(fresh->condition(), nullptr);
    EXPECT_EQ(fresh->continuations()->Count(), 0);
    fresh->destroy();
  }
  EXPECT_EQ(tokenStorageStats().withExtras, entriesBefore);
}

TEST(TokenTest, CloneCopiesEverythingButTheLinks) {
  TokenList list;
  Token* t = new Token(50, TokenKind::identifier, "abcd");
  t->location = new PooledLocation(DString("f.h"), 4);
  t->newContinuations().Append(2);
  list.append(t);
  Token* copy = t->clone();
  EXPECT_EQ(copy->_belonging_to, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->id, 50);
  EXPECT_EQ(copy->kind, TokenKind::identifier);
  EXPECT_EQ(copy->text, t->text);
  EXPECT_EQ(copy->flags, t->flags);
  EXPECT_EQ(copy->location.Get(), t->location.Get());  // shared
  ASSERT_NE(copy->continuations(), nullptr);
  EXPECT_NE(copy->continuations(), t->continuations());  // deep
  EXPECT_EQ((*copy->continuations())[0], 2);
  // A clone keeps a text that differs from its id's canonical one.
  t->text = DString("renamed");
  t->id = 3;
  Token* c2 = t->clone();
  EXPECT_STREQ(c2->text.Text(), "renamed");
  copy->destroy();
  c2->destroy();
}

TEST(TokenTest, PrintingDropsCarriageReturnsAndRestoresContinuations) {
  Token plain(200, TokenKind::whitespace, "a\r\nb\r");
  EXPECT_EQ(printed(plain), "a\nb");
  Token split(50, TokenKind::identifier, "abcdef");
  Array<int32_t>& pieces = split.newContinuations();
  pieces.Append(2);
  pieces.Append(0);
  pieces.Append(3);
  EXPECT_EQ(printed(split), "ab\\\n\\\ncde\\\nf");
  std::string longText(5000, 'x');
  longText[1500] = '\r';
  Token big(259, TokenKind::comment, longText.c_str());
  EXPECT_EQ(printed(big).size(), 4999u);
}

TEST(TokenTest, NewlineCount) {
  EXPECT_EQ(Token(200, TokenKind::whitespace, "\n \n\n").newlineCount(), 3);
  EXPECT_EQ(Token(50, TokenKind::identifier, "x").newlineCount(), 0);
}

TEST(TokenTest, DestroyedTokensAreReused) {
  Token* a = new Token(50, TokenKind::identifier, "a");
  TokenStorageStats before = tokenStorageStats();
  void* storage = a;
  a->destroy();
  EXPECT_EQ(tokenStorageStats().free, before.free + 1);
  Token* b = new Token(50, TokenKind::identifier, "b");
  EXPECT_EQ(static_cast<void*>(b), storage);
  EXPECT_EQ(tokenStorageStats().blocksAllocated, before.blocksAllocated);
  b->destroy();
}

// A thread that frees many tokens made elsewhere hands their storage on:
// a fresh thread then makes tokens without carving storage of its own.
TEST(TokenTest, StorageFreedOnOneThreadIsReusedOnAnother) {
  constexpr int kTokens = 100000;
  std::vector<Token*> made;
  std::thread maker([&] {
    for (int i = 0; i < kTokens; ++i) made.push_back(new Token(50, TokenKind::identifier, "m"));
  });
  maker.join();
  std::thread freer([&] {
    for (Token* t : made) t->destroy();
  });
  freer.join();
  uint64_t carved = 1;
  std::thread user([&] {
    std::vector<Token*> again;
    for (int i = 0; i < 1000; ++i) again.push_back(new Token(50, TokenKind::identifier, "u"));
    carved = tokenStorageStats().blocksAllocated;
    for (Token* t : again) t->destroy();
  });
  user.join();
  EXPECT_EQ(carved, 0u);
}

TEST(TokenTest, InsertBeforeInTheSameList) {
  TokenList list;
  Token* b = new Token(50, TokenKind::identifier, "b");
  list.append(b);
  Token* a = new Token(50, TokenKind::identifier, "a");
  b->insertBefore(a);
  EXPECT_EQ(list.first(), a);
  EXPECT_EQ(a->nextToken(), b);
  EXPECT_EQ(b->prevToken(), a);
  EXPECT_EQ(list.current, a);
}

// Tokens are made on the threads that scan and go wherever their list
// goes: links between tokens of different threads' storage read back.
TEST(TokenTest, TokensOfDifferentThreadsLinkInOneList) {
  constexpr int kThreads = 4;
  constexpr int kEach = 70000;  // more than one block of storage per thread
  TokenList lists[kThreads];
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&lists, i] {
      std::string text = "t" + std::to_string(i);
      for (int n = 0; n < kEach; ++n) lists[i].append(new Token(50, TokenKind::identifier, text.c_str()));
    });
  for (std::thread& t : threads) t.join();
  TokenList all;
  for (int i = kThreads - 1; i >= 0; --i) all.spliceAfter(nullptr, lists[i]);
  EXPECT_EQ(all.count(), kThreads * kEach);
  int at = 0;
  for (Token* t = all.first(); t; t = t->nextToken(), ++at) {
    ASSERT_EQ(t->text, DString(("t" + std::to_string(at / kEach)).c_str())) << at;
    if (Token* p = t->prevToken()) {
      ASSERT_EQ(p->nextToken(), t);
    }
  }
  EXPECT_EQ(at, kThreads * kEach);
  EXPECT_EQ(all.last()->text, DString("t3"));
  all.clear();
}

// A token holds its location as a counted reference, and lets go of it
// when it goes.
TEST(TokenTest, ATokenHoldsItsLocation) {
  LocationRef held(new PooledLocation(DString("f.h"), 7));
  Token* t = new Token(50, TokenKind::identifier, "a");
  t->location = held.Get();
  EXPECT_EQ(held->RefCount(), 2);
  Token* copy = t->clone();
  EXPECT_EQ(held->RefCount(), 3);
  LocationRef again = copy->location;
  EXPECT_EQ(again.Get(), held.Get());
  EXPECT_EQ(copy->line(), 7);
  t->location = nullptr;
  EXPECT_FALSE(t->location);
  EXPECT_EQ(held->RefCount(), 3);  // copy and again
  t->destroy();
  copy->destroy();
  EXPECT_EQ(held->RefCount(), 2);
}

TEST(TokenDeathTest, DestroyingALinkedTokenStopsTheProgram) {
  EXPECT_DEATH(
      {
        TokenList list;
        Token* t = new Token(50, TokenKind::identifier, "x");
        list.append(t);
        t->destroy();
      },
      "! _belonging_to");
}

// Links name tokens by their storage slot: a token made elsewhere (here,
// on the stack) cannot be linked.
TEST(TokenDeathTest, LinkingATokenOfOtherStorageStopsTheProgram) {
  EXPECT_DEATH(
      {
        TokenList list;
        list.append(new Token(50, TokenKind::identifier, "a"));
        Token local(50, TokenKind::identifier, "b");
        list.append(&local);
      },
      "offset < bytes");
}

}  // namespace
}  // namespace vexa
