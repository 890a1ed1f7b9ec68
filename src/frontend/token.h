// Token: one piece of a source file with its exact text. Tokens are small
// list elements of three words, made of 32-bit numbers where others would
// keep pointers: the links (slot numbers of the neighbours), the owning
// list's number, an id of 16 bits, one byte of flags and one of kind
// (compared as the kind name's address), the shared position of their line
// (a pooled location's number) and the interned text (a DString, also 32
// bits); the rare parts (where line continuations were taken out of the
// text, the output condition) wait in a side table. Token storage is
// recycled through per-thread free lists, so scanning and destroying many
// tokens costs few heap calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/array.h"
#include "core/check.h"
#include "core/str_hash_table.h"
#include "diagnostics/location.h"
#include "frontend/list_element.h"
#include "frontend/pooled_location.h"
#include "frontend/text_output.h"
#include "frontend/token_kind.h"

namespace vexa {

struct OutputCondition;  // attached by the composition, read by the writer

enum TokenFlags : uint8_t {
  kTokenIsComment = 1,  // kind "Comment"
  kTokenIsCpp = 2,      // C++ text: operators, literals, words, wildcards, ( , )
  // The token has an entry in the side table of rare parts (below); these
  // two bits belong to the token and are kept by it.
  kTokenHasContinuations = 0x40,
  kTokenHasCondition = 0x80,
  kTokenHasExtras = kTokenHasContinuations | kTokenHasCondition,
};

// A token is a plain object without virtual functions: a large file makes
// millions of tokens, and every word counts. Nothing derives from it; the
// list destroys and duplicates its elements as tokens.
class Token final : public ListElement {
public:
  // The text is replaced by the canonical text of the id when the id uses
  // one (see usesCanonicalText) or when it is null; otherwise it is interned.
  Token(int32_t id, const char* kind, const char* text);
  Token(int32_t id, const char* kind, const char* text, uint32_t length);
  // With a text that is interned already.
  Token(int32_t id, const char* kind, DString text);
  ~Token() {
    if (flags & kTokenHasExtras) dropExtras();
  }

  // Returns the storage to the token free list.
  void destroy() { delete this; }
  Token* duplicate() const { return clone(); }
  // Same id, kind, text, flags and (shared) location, a copy of the
  // continuations; in no list and without an output condition.
  Token* clone() const;
  bool usesCanonicalText(int32_t id) const;

  // Writes the text without carriage returns, putting back a backslash
  // and a line break where each continuation was taken out: a macro
  // continued over several lines stays one macro.
  void print(TextOutput& out) const;

  int32_t newlineCount() const;
  // The line breaks the printed token holds: its line feeds and its
  // continuations.
  int32_t lineBreakCount() const {
    const Array<int32_t>* pieces = continuations();
    return newlineCount() + (pieces ? pieces->Count() : 0);
  }
  bool isWord() const;
  bool isComment() const { return (flags & kTokenIsComment) != 0; }
  bool isCpp() const { return (flags & kTokenIsCpp) != 0; }
  // The line of the token's position; 0 for a token without one.
  int32_t line() const { return location ? location->line : 0; }

  // Inserts t directly before this token, in this token's list.
  void insertBefore(Token* t);
  // Neighbours in the list; null at the ends and when in no list.
  Token* nextToken() const;
  Token* prevToken() const;

  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // The rare parts live in a process-wide table keyed by the token's
  // address, and two flag bits say which of them the token has: few tokens
  // have continuations, and conditions are set on some tokens by the
  // composition only, so the common test is the flag alone.

  // Lengths of the text pieces that ended in a line continuation, in order;
  // null when the token had none.
  const Array<int32_t>* continuations() const {
    return (flags & kTokenHasContinuations) ? storedContinuations() : nullptr;
  }
  // A fresh, empty list of continuation lengths in place of any earlier one.
  Array<int32_t>& newContinuations();
  // Attached by the composition; null for none.
  OutputCondition* condition() const {
    return (flags & kTokenHasCondition) ? storedCondition() : nullptr;
  }
  void setCondition(OutputCondition* c);

  // Every id fits: token ids run from -3 to 501, preprocessor and
  // directive ids below 32. In the word of the owning list's number.
  int16_t id;
  uint8_t flags = 0;
  TokenKindField kind;
  TokenLocation location;
  DString text;

private:
  friend class Scanner;
  struct Prepared {};
  // For the scanner, which has decided the text, the flags and the
  // position already, and counted the token's reference to the position.
  Token(int32_t id, TokenKindField kind, DString text, uint16_t flags, Location* location, Prepared)
      : id(static_cast<int16_t>(id)), flags(static_cast<uint8_t>(flags)), kind(kind), text(text) {
    this->location.adopt(location);
  }

  const Array<int32_t>* storedContinuations() const;
  OutputCondition* storedCondition() const;
  void dropExtras();

  void setKind(const char* kind);
};

// Links; the owning list's number with id, flags and kind; location and
// text: three words. A large product line makes tens of millions of
// tokens, so each word here is a large share of a run's memory.
static_assert(sizeof(Token) == 24, "a token takes three words");

// The flags that go with a kind.
uint8_t tokenFlagsOf(const char* kind);

// Counters of the token free list, for tests and benchmarks.
struct TokenStorageStats {
  uint64_t blocksAllocated;  // storage taken from the token range, in tokens
  uint64_t free;             // tokens waiting on the free list
  uint64_t withExtras;       // tokens with an entry in the side table of rare parts
};
TokenStorageStats tokenStorageStats();

// The token storage, one per thread. Storage is carved from large blocks
// of the one reserved range of token slots (TokenSlots) and never given
// back; a destroyed token's storage waits on the free list of the thread
// that destroys it for the next token made there, which takes it before
// carving more. A thread that frees far more than it makes (it releases
// the tokens of classes others parsed) hands batches of its free list to
// a list all threads share, and a thread out of free slots takes a batch
// from there before it carves a new block: so memory freed anywhere is
// used again wherever tokens are made next. Taking storage is inline: the
// scanner does it for every token.
class TokenStorage {
public:
  // Made before any code of the thread runs and never destroyed: taking
  // storage needs no check that it is there.
  static TokenStorage& instance() { return instance_; }

  void* take() {
    if (head_) return takeFree();
    if (carveLeft_ == 0) return takeElsewhere();
    void* p = carve_;
    carve_ += sizeof(Token);
    --carveLeft_;
    return p;
  }
  void give(void* p);
  TokenStorageStats stats() const { return {allocated_, free_, 0}; }

private:
  struct FreeSlot {
    FreeSlot* next;
  };

  void* takeFree();
  // A slot from a shared batch, or else from a new block.
  void* takeElsewhere();
  void refill();
  // Hands the newest kBatch slots of the free list to the shared list.
  void spill();

  FreeSlot* head_ = nullptr;
  char* carve_ = nullptr;  // the unused rest of the newest block
  size_t carveLeft_ = 0;   // in tokens
  uint64_t allocated_ = 0;
  uint64_t free_ = 0;

  static thread_local TokenStorage instance_;
};

// Nothing derives from Token, so every request is for one token.
inline void* Token::operator new(size_t) { return TokenStorage::instance().take(); }

inline void Token::operator delete(void* p, size_t) {
  if (p) TokenStorage::instance().give(p);
}

}  // namespace vexa
