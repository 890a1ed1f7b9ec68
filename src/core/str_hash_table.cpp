// StrHashTable: interned texts in ELF-hashed chains, found through a growing
// open-addressed index, and allocated from an arena.
#include "core/str_hash_table.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/address_region.h"
#include "core/check.h"
#include "core/out_of_memory.h"

namespace vexa {

namespace {

// Of each shard's index.
constexpr uint32_t kFirstIndexCapacity = 1u << 10;
// A shard's first storage block; each next one is twice as large, up to a
// large page.
constexpr uint32_t kFirstArenaBlock = 8192;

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

// The range all items and texts are carved from: room for every number a
// DString can hold, reserved as texts come (the first part holds the
// texts of a product of a few megabytes).
AddressRegion& itemRegion() {
  static AddressRegion* region = new AddressRegion(size_t(8) << 32, size_t(16) << 20);
  return *region;
}

// Room for items and their texts: n bytes of the range; a block of one
// large page is aligned to it and may be backed by one.
void* arenaBlock(size_t n) {
  if (n != kLargePage) return itemRegion().takeBlock(n);
  void* p = itemRegion().takeBlock(n, kLargePage);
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
  AddressRegion& region = itemRegion();
  itemBytes = region.span();
  itemBase = region.base();
  // Offset 0 is no item: the first page holds none.
  char* first = region.takeBlock(8);
  if (!first) outOfMemory();
  VEXA_CHECK(first == itemBase);
  for (uint32_t i = 0; i < kBucketCount; ++i) heads_[i].store(nullptr, std::memory_order_relaxed);
  for (Shard& shard : shards_) {
    shard.index = static_cast<IndexSlot*>(calloc(kFirstIndexCapacity, sizeof(IndexSlot)));
    if (!shard.index) outOfMemory();
    shard.indexMask = kFirstIndexCapacity - 1;
  }
  emptyKey_ = Insert("", 0);
}

uint32_t StrHashTable::ItemCount() const {
  uint32_t count = 0;
  for (const Shard& shard : shards_) {
    std::lock_guard<std::mutex> guard(const_cast<Shard&>(shard).lock);
    count += shard.itemCount;
  }
  return count;
}

uint32_t StrHashTable::IndexCapacity() const {
  uint32_t capacity = 0;
  for (const Shard& shard : shards_) {
    std::lock_guard<std::mutex> guard(const_cast<Shard&>(shard).lock);
    capacity += shard.indexMask + 1;
  }
  return capacity;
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

char* StrHashTable::Allocate(Shard& shard, uint32_t bytes) {
  bytes = (bytes + 7u) & ~7u;
  if (bytes > shard.arenaLeft) {
    // The first blocks are small, so that a small run stays small; they
    // double up to large pages.
    uint32_t size = kFirstArenaBlock;
    for (uint32_t i = 0; i < shard.arenaBlocks && size < kLargePage; ++i) size *= 2;
    uint32_t block = bytes > size ? bytes : size;
    shard.arena = static_cast<char*>(arenaBlock(block));
    ++shard.arenaBlocks;
    if (!shard.arena) outOfMemory();
    shard.arenaLeft = block;
  }
  char* p = shard.arena;
  shard.arena += bytes;
  shard.arenaLeft -= bytes;
  return p;
}

// Twice the size; every item moves to its slot in the new array.
void StrHashTable::GrowIndex(Shard& shard) {
  uint32_t capacity = (shard.indexMask + 1) * 2;
  VEXA_CHECK(capacity != 0);  // more than 2^31 texts
  IndexSlot* grown = static_cast<IndexSlot*>(zeroedBlock(size_t(capacity) * sizeof(IndexSlot)));
  if (!grown) outOfMemory();
  uint32_t mask = capacity - 1;
  for (uint32_t i = 0; i <= shard.indexMask; ++i) {
    const IndexSlot& slot = shard.index[i];
    if (!slot.item) continue;
    uint32_t at = static_cast<uint32_t>(slot.hash) & mask;
    while (grown[at].item) at = (at + 1) & mask;
    grown[at] = slot;
  }
  free(shard.index);
  shard.index = grown;
  shard.indexMask = mask;
}

namespace {

// A thread's last items, by hash: the texts that come again and again are
// found without taking a shard's lock. Items are never freed.
struct CachedItem {
  uint64_t hash;
  StrItem* item;
};
constexpr uint32_t kCachedItems = 8192;  // a power of two
thread_local CachedItem cachedItems[kCachedItems];

}  // namespace

StrItem* StrHashTable::Insert(const char* p, uint32_t n, uint64_t hash, bool* isNew) {
  CachedItem& cached = cachedItems[(hash >> 24) & (kCachedItems - 1)];
  if (cached.item && cached.hash == hash && cached.item->length == n && SameBytes(cached.item->text, p, n)) {
    if (isNew) *isNew = false;
    return cached.item;
  }
  StrItem* item = InsertLocked(p, n, hash, isNew);
  cached = CachedItem{hash, item};
  return item;
}

StrItem* StrHashTable::InsertLocked(const char* p, uint32_t n, uint64_t hash, bool* isNew) {
  Shard& shard = shards_[ShardOf(hash)];
  // The chain's hash is worked out before the lock is taken: most texts
  // that come this far are new, and it keeps the lock short.
  uint32_t bucket = Hash(p, n);
  std::lock_guard<std::mutex> guard(shard.lock);
  uint32_t at = static_cast<uint32_t>(hash) & shard.indexMask;
  for (;;) {
    const IndexSlot& slot = shard.index[at];
    if (!slot.item) break;
    if (slot.hash == hash && slot.item->length == n && SameBytes(slot.item->text, p, n)) {
      if (isNew) *isNew = false;
      return slot.item;
    }
    at = (at + 1) & shard.indexMask;
  }
  char* block = Allocate(shard, sizeof(StrItem) + n + 1);
  char* text = block + sizeof(StrItem);
  memcpy(text, p, n);
  text[n] = 0;
  StrItem* item = new (block) StrItem{nullptr, bucket, n, text};
  // Items of one chain may come from different shards at once.
  StrItem* head = heads_[bucket].load(std::memory_order_relaxed);
  do item->next = head;
  while (!heads_[bucket].compare_exchange_weak(head, item, std::memory_order_release, std::memory_order_relaxed));
  shard.index[at] = IndexSlot{hash, item};
  ++shard.itemCount;
  if (shard.itemCount * 2 > shard.indexMask + 1) GrowIndex(shard);
  if (isNew) *isNew = true;
  return item;
}

StrItem* StrHashTable::EmptyKey() const {
  VEXA_CHECK(emptyKey_);
  return emptyKey_;
}

DString::DString() : m_Key(StrHashTable::ItemNumber(StrHashTable::instance().EmptyKey())) {}

DString::DString(const char* s)
    : m_Key(StrHashTable::ItemNumber(s ? StrHashTable::instance().Insert(s) : StrHashTable::instance().EmptyKey())) {
  VEXA_CHECK(m_Key);
}

DString::DString(const char* p, uint32_t n) : m_Key(StrHashTable::ItemNumber(StrHashTable::instance().Insert(p, n))) {
  VEXA_CHECK(m_Key);
}

DString::DString(StrItem* item) : m_Key(StrHashTable::ItemNumber(item)) { VEXA_CHECK(m_Key); }

const char* DString::Text() const {
  VEXA_CHECK(m_Key);
  return Key()->text;
}

}  // namespace vexa
