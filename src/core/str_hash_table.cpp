// StrHashTable: interned texts in ELF-hashed chains, found through a growing
// open-addressed index, and allocated from an arena.
#include "core/str_hash_table.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/check.h"

namespace vexa {

namespace {

constexpr uint32_t kFirstIndexCapacity = 1u << 16;

// The index and the items are read at random places. Once they are large,
// they are kept in 2 MB pages where the host has them: with small pages
// nearly every lookup would also miss the address translation cache.
constexpr size_t kLargePage = size_t(2) << 20;

// Zeroed memory for n bytes; from n = 2 MB up in large-page-aligned
// blocks the host may back with large pages. Released with free.
void* zeroedBlock(size_t n) {
  if (n < kLargePage) return calloc(n, 1);
  size_t rounded = (n + kLargePage - 1) & ~(kLargePage - 1);
  void* p = aligned_alloc(kLargePage, rounded);
  if (!p) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  memset(p, 0, n);
  return p;
}

// Room for items and their texts: one large page, or n bytes from the heap.
void* arenaBlock(size_t n) {
  if (n != kLargePage) return malloc(n);
  void* p = aligned_alloc(kLargePage, n);
#ifdef MADV_HUGEPAGE
  if (p) madvise(p, n, MADV_HUGEPAGE);
#endif
  return p;
}

}  // namespace

StrHashTable& StrHashTable::instance() {
  static StrHashTable* table = new StrHashTable();  // lives until exit
  return *table;
}

StrHashTable::StrHashTable() {
  for (uint32_t i = 0; i < kBucketCount; ++i) heads_[i] = nullptr;
  index_ = static_cast<IndexSlot*>(calloc(kFirstIndexCapacity, sizeof(IndexSlot)));
  VEXA_CHECK(index_);  // out of memory
  indexMask_ = kFirstIndexCapacity - 1;
  emptyKey_ = Insert("", 0);
}

uint32_t StrHashTable::Hash(const char* p, uint32_t n) {
  uint32_t h = 0;
  for (uint32_t i = 0; i < n; ++i) {
    h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i])));
    uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h ^= g;
    }
  }
  return h % kBucketCount;
}

char* StrHashTable::Allocate(uint32_t bytes) {
  bytes = (bytes + 7u) & ~7u;
  if (bytes > arenaLeft_) {
    // The first blocks are small, so that a small run stays small; later
    // ones are large pages.
    uint32_t size = arenaBlocks_ < 8 ? 65536 : static_cast<uint32_t>(kLargePage);
    uint32_t block = bytes > size ? bytes : size;
    arena_ = static_cast<char*>(arenaBlock(block));
    ++arenaBlocks_;
    VEXA_CHECK(arena_);  // out of memory
    arenaLeft_ = block;
  }
  char* p = arena_;
  arena_ += bytes;
  arenaLeft_ -= bytes;
  return p;
}

// Twice the size; every item moves to its slot in the new array.
void StrHashTable::GrowIndex() {
  uint32_t capacity = (indexMask_ + 1) * 2;
  VEXA_CHECK(capacity != 0);  // more than 2^31 texts
  IndexSlot* grown = static_cast<IndexSlot*>(zeroedBlock(size_t(capacity) * sizeof(IndexSlot)));
  VEXA_CHECK(grown);  // out of memory
  uint32_t mask = capacity - 1;
  for (uint32_t i = 0; i <= indexMask_; ++i) {
    const IndexSlot& slot = index_[i];
    if (!slot.item) continue;
    uint32_t at = static_cast<uint32_t>(slot.hash) & mask;
    while (grown[at].item) at = (at + 1) & mask;
    grown[at] = slot;
  }
  free(index_);
  index_ = grown;
  indexMask_ = mask;
}

StrItem* StrHashTable::Insert(const char* p, uint32_t n, uint64_t hash) {
  uint32_t at = static_cast<uint32_t>(hash) & indexMask_;
  // With many texts the index slot and the chain head are both far from
  // the processor: both are asked for at once, and the chain's hash is
  // worked out while they come. A text found costs this hash in vain, but
  // most texts that come this far are new.
  __builtin_prefetch(&index_[at]);
  uint32_t bucket = Hash(p, n);
  __builtin_prefetch(&heads_[bucket], 1);
  for (;;) {
    const IndexSlot& slot = index_[at];
    if (!slot.item) break;
    if (slot.hash == hash && slot.item->length == n && SameBytes(slot.item->text, p, n))
      return slot.item;
    at = (at + 1) & indexMask_;
  }
  char* block = Allocate(sizeof(StrItem) + n + 1);
  char* text = block + sizeof(StrItem);
  memcpy(text, p, n);
  text[n] = 0;
  StrItem* item = new (block) StrItem{heads_[bucket], bucket, n, text};
  heads_[bucket] = item;
  index_[at] = IndexSlot{hash, item};
  ++itemCount_;
  if (itemCount_ * 2 > indexMask_ + 1) GrowIndex();
  return item;
}

StrItem* StrHashTable::EmptyKey() const {
  VEXA_CHECK(emptyKey_);
  return emptyKey_;
}

DString::DString() : m_Key(StrHashTable::instance().EmptyKey()) {}

DString::DString(const char* s)
    : m_Key(s ? StrHashTable::instance().Insert(s) : StrHashTable::instance().EmptyKey()) {
  VEXA_CHECK(m_Key);
}

DString::DString(const char* p, uint32_t n) : m_Key(StrHashTable::instance().Insert(p, n)) {
  VEXA_CHECK(m_Key);
}

DString::DString(StrItem* item) : m_Key(item) { VEXA_CHECK(m_Key); }

const char* DString::Text() const {
  VEXA_CHECK(m_Key);
  return m_Key->text;
}

}  // namespace vexa
