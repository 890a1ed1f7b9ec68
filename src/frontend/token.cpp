// Token: construction with canonical texts, cloning, printing, the side
// table of rare parts and the process-wide free list that recycles token
// storage.
#include "frontend/token.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/address_region.h"
#include "core/check.h"
#include "core/out_of_memory.h"
#include "core/poison.h"
#include "frontend/canonical_text.h"
#include "frontend/token_kind.h"
#include "frontend/token_list.h"


namespace vexa {

namespace {

// All token storage is one range of address space, so that links between
// tokens are slot numbers (see TokenSlots): room for every number a link
// can hold, reserved as tokens come (the first part holds the tokens of a
// product of a few megabytes). Blocks of 65536 slots
// are taken from it, few steps for millions of tokens; a block's offset is
// a whole number of slots, so every slot's offset is too. The host is not
// asked for large pages here: it would clear 2 MB at the first touch of
// each, where small pages are cleared only as tokens fill them.
constexpr size_t kSlotBytes = TokenSlots::kSlotBytes;
constexpr size_t kBlockBytes = kSlotBytes << 16;
static_assert(sizeof(Token) == kSlotBytes, "a slot holds one token");
// Each slot must hold the free list's link and (for the sanitizer's
// poisoning, which works in 8-byte steps) cover whole steps.
static_assert(sizeof(Token) >= sizeof(void*) && sizeof(Token) % 8 == 0);

AddressRegion& tokenRegion() {
  static AddressRegion* region = [] {
    auto* r = new AddressRegion(kSlotBytes << 32, size_t(32) << 20);
    TokenSlots::bytes = r->span();
    TokenSlots::base = r->base();
    return r;
  }();
  return *region;
}

// The rare parts of a token, for the tokens whose flags say they have some.
struct TokenExtras {
  Array<int32_t> continuations;  // meant only with kTokenHasContinuations
  OutputCondition* condition = nullptr;
};

// Keyed by the token's address. A token's entry goes with its destructor,
// so recycled storage never finds an old entry. Made on first use and never
// destroyed: tokens may still be destroyed while the process exits.
std::unordered_map<const Token*, TokenExtras>& extrasTable() {
  static auto* table = new std::unordered_map<const Token*, TokenExtras>();
  return *table;
}

// Tokens of different files are scanned and composed on different
// threads; the few with rare parts share the one table.
std::mutex& extrasLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

// Free slots shared between threads, in batches of kBatch slots linked
// through their first word, as on a thread's own free list.
constexpr uint64_t kBatch = uint64_t(1) << 14;

struct SharedFreeSlots {
  std::mutex lock;
  std::vector<void*> batches;  // the first slot of each batch
};

SharedFreeSlots& sharedFreeSlots() {
  static auto* shared = new SharedFreeSlots();
  return *shared;
}

}  // namespace

constinit thread_local TokenStorage TokenStorage::instance_;

TokenStorageStats tokenStorageStats() {
  TokenStorageStats stats = TokenStorage::instance().stats();
  std::lock_guard<std::mutex> guard(extrasLock());
  stats.withExtras = extrasTable().size();
  return stats;
}

void* TokenStorage::takeFree() {
  FreeSlot* slot = head_;
  VEXA_UNPOISON(slot, sizeof(Token));
  head_ = slot->next;
  --free_;
  return slot;
}

void TokenStorage::give(void* p) {
  FreeSlot* slot = static_cast<FreeSlot*>(p);
  slot->next = head_;
  head_ = slot;
  ++free_;
  VEXA_POISON(slot, sizeof(Token));
  if (free_ >= 2 * kBatch) spill();
}

void TokenStorage::spill() {
  // The first kBatch slots leave; the walk costs one step per slot given
  // since the last spill.
  FreeSlot* first = head_;
  FreeSlot* last = head_;
  for (uint64_t i = 1; i < kBatch; ++i) {
    VEXA_UNPOISON(last, sizeof(FreeSlot));
    FreeSlot* next = last->next;
    VEXA_POISON(last, sizeof(FreeSlot));
    last = next;
  }
  VEXA_UNPOISON(last, sizeof(FreeSlot));
  head_ = last->next;
  last->next = nullptr;
  VEXA_POISON(last, sizeof(FreeSlot));
  free_ -= kBatch;
  SharedFreeSlots& shared = sharedFreeSlots();
  std::lock_guard<std::mutex> guard(shared.lock);
  shared.batches.push_back(first);
}

void* TokenStorage::takeElsewhere() {
  SharedFreeSlots& shared = sharedFreeSlots();
  {
    std::lock_guard<std::mutex> guard(shared.lock);
    if (!shared.batches.empty()) {
      head_ = static_cast<FreeSlot*>(shared.batches.back());
      shared.batches.pop_back();
    }
  }
  if (head_) {
    free_ += kBatch;
    return takeFree();
  }
  refill();
  void* p = carve_;
  carve_ += sizeof(Token);
  --carveLeft_;
  return p;
}

void TokenStorage::refill() {
  AddressRegion& region = tokenRegion();
  // Slot 0 names no token: the region never hands it out.
  carve_ = region.takeSlots(kBlockBytes, kSlotBytes, &carveLeft_);
  if (!carve_) outOfMemory();
  allocated_ += carveLeft_;
}

Token::Token(int32_t id, const char* kind, const char* text) : id(id) {
  setKind(kind);
  if (!text || usesCanonicalText(id)) {
    this->text = canonicalKey(id);
  } else {
    this->text = DString(text);
  }
}

Token::Token(int32_t id, const char* kind, const char* text, uint32_t length) : id(id) {
  setKind(kind);
  if (!text || usesCanonicalText(id)) {
    this->text = canonicalKey(id);
  } else {
    this->text = DString(text, length);
  }
}

Token::Token(int32_t id, const char* kind, DString text) : id(id), text(text) {
  setKind(kind);
  if (usesCanonicalText(id)) this->text = canonicalKey(id);
}

// The table's entries stay where they are while others come and go, so a
// token's own entry is used outside the lock.
const Array<int32_t>* Token::storedContinuations() const {
  std::lock_guard<std::mutex> guard(extrasLock());
  return &extrasTable().find(this)->second.continuations;
}

OutputCondition* Token::storedCondition() const {
  std::lock_guard<std::mutex> guard(extrasLock());
  return extrasTable().find(this)->second.condition;
}

void Token::dropExtras() {
  std::lock_guard<std::mutex> guard(extrasLock());
  extrasTable().erase(this);
  flags &= static_cast<uint8_t>(~kTokenHasExtras);
}

Array<int32_t>& Token::newContinuations() {
  std::unique_lock<std::mutex> guard(extrasLock());
  TokenExtras& extras = extrasTable()[this];
  guard.unlock();
  extras.continuations = Array<int32_t>();
  flags |= kTokenHasContinuations;
  return extras.continuations;
}

void Token::setCondition(OutputCondition* c) {
  if (c) {
    std::lock_guard<std::mutex> guard(extrasLock());
    extrasTable()[this].condition = c;
    flags |= kTokenHasCondition;
  } else if (flags & kTokenHasContinuations) {
    std::lock_guard<std::mutex> guard(extrasLock());
    extrasTable().find(this)->second.condition = nullptr;
    flags &= static_cast<uint8_t>(~kTokenHasCondition);
  } else if (flags & kTokenHasCondition) {
    dropExtras();
  }
}

uint8_t tokenFlagsOf(const char* k) {
  uint8_t flags = 0;
  if (k == TokenKind::comment) flags |= kTokenIsComment;
  if (k == TokenKind::cpp || k == TokenKind::wildcard || k == TokenKind::leftParen ||
      k == TokenKind::comma || k == TokenKind::rightParen || k == TokenKind::keyword ||
      k == TokenKind::identifier)
    flags |= kTokenIsCpp;
  return flags;
}

void Token::setKind(const char* k) {
  kind = k;
  flags = static_cast<uint8_t>((flags & kTokenHasExtras) | tokenFlagsOf(k));
}

bool Token::usesCanonicalText(int32_t tokenId) const { return usesCanonicalTextFor(tokenId, kind); }

Token* Token::clone() const {
  Token* copy = new Token(id, kind, text);
  copy->text = text;  // the clone keeps this text even where the id has a canonical one
  copy->flags = static_cast<uint8_t>(flags & ~kTokenHasExtras);  // its own entry, if any, follows
  copy->location = location;
  if (const Array<int32_t>* pieces = continuations()) copy->newContinuations() = *pieces;
  return copy;
}

void Token::print(TextOutput& out) const {
  const char* p = text.Text();
  uint32_t n = text.Length();
  uint32_t at = 0;
  if (const Array<int32_t>* pieces = continuations()) {
    for (int32_t piece : *pieces) {
      uint32_t len = piece > 0 ? static_cast<uint32_t>(piece) : 0;
      if (len > n - at) len = n - at;
      for (uint32_t i = 0; i < len; ++i)
        if (p[at + i] != '\r') out.write(p + at + i, 1);
      at += len;
      out.write("\\\n", 2);
    }
  }
  // The rest, without carriage returns, gathered in runs.
  const char* rest = p + at;
  const char* end = p + n;
  while (rest < end) {
    const char* cr = static_cast<const char*>(memchr(rest, '\r', static_cast<size_t>(end - rest)));
    const char* stop = cr ? cr : end;
    if (stop > rest) out.write(rest, static_cast<uint32_t>(stop - rest));
    rest = cr ? cr + 1 : end;
  }
}

int32_t Token::newlineCount() const {
  int32_t count = 0;
  const char* p = text.Text();
  for (uint32_t i = 0, n = text.Length(); i < n; ++i)
    if (p[i] == '\n') ++count;
  return count;
}

bool Token::isWord() const { return kind == TokenKind::keyword || kind == TokenKind::identifier; }

void Token::insertBefore(Token* t) {
  VEXA_CHECK(_belonging_to);
  _belonging_to->insertBefore(this, t);
}

Token* Token::nextToken() const {
  if (!_belonging_to.isSet()) return nullptr;
  return static_cast<Token*>(static_cast<ListElement*>(next));
}

Token* Token::prevToken() const {
  if (!_belonging_to.isSet()) return nullptr;
  return static_cast<Token*>(static_cast<ListElement*>(prev));
}

}  // namespace vexa
