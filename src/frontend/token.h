// Token: one piece of a source file with its exact text. Tokens are small
// list elements: an id, a kind (compared by address), the interned text, the
// shared position of their line and the places where line continuations were
// taken out of the text. Token storage is recycled through a process-wide
// free list, so scanning and destroying many tokens costs few heap calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/array.h"
#include "core/check.h"
#include "core/str_hash_table.h"
#include "diagnostics/location.h"
#include "frontend/list_element.h"
#include "frontend/text_output.h"
#include "frontend/token_kind.h"

namespace vexa {

struct OutputCondition;  // attached by the composition, read by the writer

enum TokenFlags : uint16_t {
  kTokenIsComment = 1,  // kind "Comment"
  kTokenIsCpp = 2,      // C++ text: operators, literals, words, wildcards, ( , )
};

// One vtable serves both the list element and the printing operations: a
// large file makes millions of tokens, and every pointer counts.
class Token : public ListElement {
public:
  // The text is replaced by the canonical text of the id when the id uses
  // one (see usesCanonicalText) or when it is null; otherwise it is interned.
  Token(int32_t id, const char* kind, const char* text);
  Token(int32_t id, const char* kind, const char* text, uint32_t length);
  // With a text that is interned already.
  Token(int32_t id, const char* kind, DString text);
  ~Token() override;

  // Returns the storage to the token free list.
  void destroy() override { delete this; }
  ListElement* duplicate() const override { return clone(); }
  // Same id, kind, text, flags and (shared) location, a copy of the
  // continuations; in no list.
  virtual Token* clone() const;
  virtual bool usesCanonicalText(int32_t id) const;

  // Writes the text without carriage returns, putting back a line break
  // where each continuation was taken out.
  virtual void print(TextOutput& out) const;

  int32_t newlineCount() const;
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

  // Lengths of the text pieces that ended in a line continuation, in order;
  // null when the token had none.
  const Array<int32_t>* continuations() const {
    return (rare_ & kRareIsExtras) ? &extras()->continuations : nullptr;
  }
  // A fresh, empty list of continuation lengths in place of any earlier one.
  Array<int32_t>& newContinuations();
  // Attached by the composition; null for none.
  OutputCondition* condition() const {
    if (rare_ & kRareIsExtras) return extras()->condition;
    return reinterpret_cast<OutputCondition*>(rare_);
  }
  void setCondition(OutputCondition* c) {
    VEXA_CHECK((reinterpret_cast<uintptr_t>(c) & kRareIsExtras) == 0);
    if (rare_ & kRareIsExtras) extras()->condition = c;
    else rare_ = reinterpret_cast<uintptr_t>(c);
  }

  int32_t id;
  uint16_t flags = 0;
  // Beside the id and the flags, in what would be padding.
  TokenKindField kind;
  LocationRef location;
  DString text;

private:
  friend class Scanner;
  struct Prepared {};
  // For the scanner, which has decided the text, the flags and the
  // position already.
  Token(int32_t id, TokenKindField kind, DString text, uint16_t flags, Location* location, Prepared)
      : id(id), flags(flags), kind(kind), location(location), text(text) {}

  // Both rare parts, for a token that has continuations.
  struct Extras {
    Array<int32_t> continuations;
    OutputCondition* condition;
  };
  // The rare parts in one word: null; or the output condition alone (a
  // condition is a struct of pointers, so its address is even); or, with
  // the low bit set, the address of an Extras record.
  static constexpr uintptr_t kRareIsExtras = 1;
  Extras* extras() const { return reinterpret_cast<Extras*>(rare_ & ~kRareIsExtras); }

  void setKind(const char* kind);

  uintptr_t rare_ = 0;
};

static_assert(sizeof(Token) <= 64, "a token fits in one cache line");

// The flags that go with a kind.
uint16_t tokenFlagsOf(const char* kind);

// Counters of the token free list, for tests and benchmarks.
struct TokenStorageStats {
  uint64_t blocksAllocated;  // storage taken from the heap, in tokens
  uint64_t free;             // tokens waiting on the free list
};
TokenStorageStats tokenStorageStats();

// The process-wide token storage. Storage is carved from large blocks and
// never given back to the heap; a destroyed token's storage waits on the
// free list for the next token, which takes it before carving more. Taking
// storage is inline: the scanner does it for every token.
class TokenStorage {
public:
  // Made before any code runs and never destroyed: taking storage needs no
  // check that it is there.
  static TokenStorage& instance() { return instance_; }

  void* take() {
    if (head_) return takeFree();
    if (carveLeft_ == 0) refill();
    void* p = carve_;
    carve_ += sizeof(Token);
    --carveLeft_;
    return p;
  }
  void give(void* p);
  TokenStorageStats stats() const { return {allocated_, free_}; }

private:
  struct FreeSlot {
    FreeSlot* next;
  };
  struct Block {
    Block* previous;  // every block stays reachable for the whole run
  };

  void* takeFree();
  void refill();

  FreeSlot* head_ = nullptr;
  char* carve_ = nullptr;  // the unused rest of the newest block
  size_t carveLeft_ = 0;   // in tokens
  uint64_t allocated_ = 0;
  uint64_t free_ = 0;
  Block* blocks_ = nullptr;

  static TokenStorage instance_;
};

inline void* Token::operator new(size_t size) {
  if (size != sizeof(Token)) return ::operator new(size);
  return TokenStorage::instance().take();
}

inline void Token::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size != sizeof(Token)) {
    ::operator delete(p);
    return;
  }
  TokenStorage::instance().give(p);
}

}  // namespace vexa
