// Tests of TokenList: insertion, removal, clearing and the range copy,
// move and splice operations, with `current` after each insertion.
#include "frontend/token_list.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/token_kind.h"

namespace vexa {
namespace {

// Made with new because the list that takes the token destroys it; a token taken out again is the
// test's to destroy.
Token* tok(const char* text) { return new Token(50, TokenKind::identifier, text); }

// The texts of the list joined by blanks, checked in both directions and
// for the owner of every element.
std::string texts(const TokenList& list) {
  std::string forward;
  int n = 0;
  const ListElement* last = nullptr;
  for (const ListElement* e = list.head; e; e = e->next) {
    EXPECT_EQ(e->_belonging_to, &list);
    // `last` trails one element behind, so this checks each back link against the forward walk,
    // starting with null for the head.
    EXPECT_EQ(e->prev, last);
    if (!forward.empty()) forward += " ";
    forward += static_cast<const Token*>(e)->text.Text();
    last = e;
    ++n;
  }
  // For an empty list `last` is still null, so the tail must be null too.
  EXPECT_EQ(list.tail, last);
  return forward;
}

// A list with tokens named by the words of `words`.
void fill(TokenList& list, std::initializer_list<const char*> words) {
  for (const char* w : words) list.append(tok(w));
}

// Gives the first match, so the words of a list should differ. A misspelt word gives null, which
// the list operations take as an end of the list or as nothing to do, not as an error.
Token* find(const TokenList& list, const char* text) {
  for (Token* t = list.first(); t; t = t->nextToken())
    if (strcmp(t->text.Text(), text) == 0) return t;
  return nullptr;
}

TEST(TokenListTest, AppendPrependAndInsert) {
  TokenList list;
  Token* b = tok("b");
  list.append(b);
  EXPECT_EQ(list.current, b);
  Token* a = tok("a");
  list.prepend(a);
  EXPECT_EQ(list.current, a);
  Token* d = tok("d");
  // b is the tail here, so this covers the insertion that must move the tail; c then goes between
  // two elements.
  list.insertAfter(b, d);
  Token* c = tok("c");
  list.insertBefore(d, c);
  EXPECT_EQ(list.current, c);
  // Null means opposite ends: the front for insertAfter, the back for insertBefore.
  list.insertAfter(nullptr, tok("front"));
  list.insertBefore(nullptr, tok("back"));
  EXPECT_EQ(texts(list), "front a b c d back");
  EXPECT_EQ(list.count(), 6);
}

TEST(TokenListTest, RemoveLeavesTheElementAlive) {
  TokenList list;
  fill(list, {"a", "b", "c"});
  Token* b = find(list, "b");
  list.remove(b);
  EXPECT_EQ(b->_belonging_to, nullptr);
  EXPECT_EQ(b->next, nullptr);
  EXPECT_EQ(b->prev, nullptr);
  EXPECT_EQ(texts(list), "a c");
  // With "a c" left, this removes the head and then the only element, which must reset both ends.
  list.remove(list.first());
  list.remove(list.last());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.tail, nullptr);
  // The list no longer owns b, so its destructor would not free it.
  b->destroy();
}

TEST(TokenListTest, ClearDestroysEveryElement) {
  TokenList list;
  fill(list, {"a", "b", "c"});
  // Compared as a difference, since earlier tests may have left free tokens on this thread. Each
  // of the three destroyed tokens adds one.
  uint64_t freeBefore = tokenStorageStats().free;
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.current, nullptr);
  EXPECT_EQ(tokenStorageStats().free, freeBefore + 3);
}

TEST(TokenListTest, CopyRange) {
  TokenList list;
  fill(list, {"a", "b", "c", "d"});
  // The rows cover an inner range, a null at either end or at both, and a single element that is
  // also the tail.
  struct Row {
    const char* first;
    const char* last;
    const char* expected;
  } rows[] = {{"b", "c", "b c"}, {nullptr, "b", "a b"}, {"c", nullptr, "c d"},
              {nullptr, nullptr, "a b c d"}, {"d", "d", "d"}};
  for (const Row& r : rows) {
    TokenList* copy = list.copyRange(r.first ? find(list, r.first) : nullptr,
                                     r.last ? find(list, r.last) : nullptr);
    EXPECT_EQ(texts(*copy), r.expected);
    // The text is the same, so only a different address shows that the copy holds tokens of its
    // own.
    EXPECT_NE(copy->first(), find(list, copy->first()->text.Text()));  // duplicates
    delete copy;
  }
  EXPECT_EQ(texts(list), "a b c d");
}

TEST(TokenListTest, AppendDuplicatesAndAssign) {
  TokenList from;
  fill(from, {"a", "b", "c"});
  TokenList to;
  fill(to, {"x"});
  // Starts in the middle of `from`: a is left out, and the copy runs to the end.
  to.appendDuplicates(find(from, "b"));
  EXPECT_EQ(texts(to), "x b c");
  EXPECT_EQ(to.current, to.last());
  to.assign(from);
  EXPECT_EQ(texts(to), "a b c");
  EXPECT_EQ(texts(from), "a b c");
  to.assign(to);  // assigning a list to itself keeps it
  EXPECT_EQ(texts(to), "a b c");
}

TEST(TokenListTest, MoveRange) {
  TokenList list;
  fill(list, {"a", "b", "c", "d", "e"});
  TokenList to;
  fill(to, {"x"});
  // Takes an inner range, so a and e must be linked to each other afterwards while b, c and d keep
  // their order behind x.
  list.moveRange(find(list, "b"), find(list, "d"), to);
  EXPECT_EQ(texts(list), "a e");
  EXPECT_EQ(texts(to), "x b c d");
  EXPECT_EQ(to.current, to.last());
  list.moveRange(find(list, "e"), nullptr, to);  // only the first
  EXPECT_EQ(texts(list), "a");
  EXPECT_EQ(texts(to), "x b c d e");
}

TEST(TokenListTest, SpliceAfterAndBefore) {
  // Null stands for the front when splicing after and for the end when splicing before. The rows
  // at "c" after and "a" before are the ones where a named position changes the tail or the head.
  struct Row {
    const char* at;
    bool after;
    const char* expected;
  } rows[] = {{"b", true, "a b x y c"}, {"c", true, "a b c x y"}, {nullptr, true, "x y a b c"},
              {"b", false, "a x y b c"}, {"a", false, "x y a b c"}, {nullptr, false, "a b c x y"}};
  for (const Row& r : rows) {
    TokenList list;
    fill(list, {"a", "b", "c"});
    TokenList other;
    fill(other, {"x", "y"});
    Token* at = r.at ? find(list, r.at) : nullptr;
    if (r.after) list.spliceAfter(at, other);
    else list.spliceBefore(at, other);
    EXPECT_EQ(texts(list), r.expected) << (r.at ? r.at : "null") << r.after;
    // Both lists are destroyed at the end of the round, so a token left in `other` as well would
    // be destroyed twice.
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(other.tail, nullptr);
    // `current` is the last element moved in, wherever the splice took place, hence y in every
    // row.
    EXPECT_STREQ(static_cast<Token*>(list.current)->text.Text(), "y");
  }
  TokenList list;
  fill(list, {"a"});
  TokenList empty;
  // Nothing to move: the splice returns early, since it would otherwise follow a null first
  // element.
  list.spliceAfter(list.first(), empty);
  EXPECT_EQ(texts(list), "a");
}

// What parsing ahead found about a list is taken once: a second look
// walks the tokens again.
TEST(TokenList, FactsFoundAheadAreTakenOnce) {
  TokenList list;
  EXPECT_EQ(list.takeCountedLines(), -1);
  EXPECT_FALSE(list.takeWithoutKnownNames());
  // Zero is a real count and must come back as such, distinct from the -1 of a list not counted.
  list.setCountedLines(0);
  list.setWithoutKnownNames();
  EXPECT_EQ(list.takeCountedLines(), 0);
  EXPECT_EQ(list.takeCountedLines(), -1);
  EXPECT_TRUE(list.takeWithoutKnownNames());
  EXPECT_FALSE(list.takeWithoutKnownNames());
}

}  // namespace
}  // namespace vexa
