// StrHashTable and DString: the process-wide table of interned texts. Equal
// texts share one item, so comparing two DStrings compares two pointers.
// Items are never freed; the table lives as long as the process.
//
// Threads may intern at the same time: the lookup index is cut into shards
// by hash, each with its own lock and its own storage, and an item joins
// its chain with one atomic step. Which thread interns a text first makes
// no difference to anything but the item's address. Each thread remembers
// the items it was given last, so that the texts every file has are found
// without a lock.
//
// Every item sits in one of 65535 ELF-hashed chains. With millions of
// distinct texts those chains grow long, so lookups go through a second,
// growing index instead: an open-addressed array of (hash, item) pairs that
// doubles before it is half full, which keeps every lookup at one or two
// probes whatever the number of texts.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "core/check.h"

namespace vexa {

struct StrItem {
  StrItem* next;
  uint32_t bucket;
  uint32_t length;
  const char* text;
};

class StrHashTable {
public:
  static constexpr uint32_t kBucketCount = 65535;

  static StrHashTable& instance();

  StrItem* Insert(const char* s) { return Insert(s, static_cast<uint32_t>(strlen(s))); }
  StrItem* Insert(const char* p, uint32_t n) { return Insert(p, n, TextHash(p, n)); }
  // With the TextHash of p[0..n), for callers that have it already;
  // *isNew (when given) tells whether the text was new to the table.
  StrItem* Insert(const char* p, uint32_t n, uint64_t hash, bool* isNew = nullptr);
  StrItem* EmptyKey() const;

  // ELF hash of the bytes taken as signed chars, reduced to the table size:
  // the chain an item belongs to.
  static uint32_t Hash(const char* p, uint32_t n);
  // The hash of the lookup index: reads the text eight bytes at a time and
  // never past its end.
  static uint64_t TextHash(const char* p, uint32_t n) {
    uint64_t seed = 0x9E3779B97F4A7C15ull ^ n;
    uint64_t a = 0;
    uint64_t b = 0;
    if (n > 16) {
      // 16 bytes a round; the last 16 bytes, which may overlap the last
      // round, finish the hash.
      const char* end = p + n;
      while (end - p > 16) {
        seed = Mix(Load64(p) ^ 0xA0761D6478BD642Full, Load64(p + 8) ^ seed);
        p += 16;
      }
      a = Load64(end - 16);
      b = Load64(end - 8);
    } else if (n >= 8) {
      a = Load64(p);
      b = Load64(p + n - 8);
    } else if (n >= 4) {
      a = Load32(p);
      b = Load32(p + n - 4);
    } else if (n > 0) {
      a = (uint64_t(static_cast<unsigned char>(p[0])) << 16) |
          (uint64_t(static_cast<unsigned char>(p[n >> 1])) << 8) | static_cast<unsigned char>(p[n - 1]);
    }
    return Mix(a ^ 0xE7037ED1A0B428DBull, b ^ seed);
  }

  // Whether p[0..n) and q[0..n) hold the same bytes; short texts are
  // compared a word at a time without a library call.
  static bool SameBytes(const char* p, const char* q, uint32_t n) {
    if (n >= 8) {
      if (n > 16) return memcmp(p, q, n) == 0;
      return Load64(p) == Load64(q) && Load64(p + n - 8) == Load64(q + n - 8);
    }
    if (n >= 4) return Load32(p) == Load32(q) && Load32(p + n - 4) == Load32(q + n - 4);
    for (uint32_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }

  uint32_t ItemCount() const;
  uint32_t IndexCapacity() const;

  // Items and their texts live in one reserved range of address space
  // (AddressRegion), 8-byte aligned, so that a DString names its item by
  // its offset in 8-byte steps: 32 bits instead of a pointer. Offset 0
  // holds no item, so that number 0 is none. Set once, before the first
  // item is made.
  static inline char* itemBase = nullptr;
  static inline size_t itemBytes = 0;
  static uint32_t ItemNumber(const StrItem* item) {
    if (!item) return 0;
    size_t offset = static_cast<size_t>(reinterpret_cast<const char*>(item) - itemBase);
    VEXA_CHECK(offset < itemBytes);  // an item of this table
    return static_cast<uint32_t>(offset >> 3);
  }
  static StrItem* ItemAt(uint32_t number) {
    return number ? reinterpret_cast<StrItem*>(itemBase + (size_t(number) << 3)) : nullptr;
  }

private:
  static uint64_t Load64(const char* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
  }
  static uint64_t Load32(const char* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
  }
  // The two halves of the 128-bit product folded together.
  static uint64_t Mix(uint64_t a, uint64_t b) {
    __uint128_t r = static_cast<__uint128_t>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
  }

  struct IndexSlot {
    uint64_t hash;
    StrItem* item;  // null when the slot is free
  };

  // One part of the index with the storage of its items.
  struct Shard {
    std::mutex lock;  // guards everything below
    uint32_t itemCount = 0;
    IndexSlot* index = nullptr;
    uint32_t indexMask = 0;
    char* arena = nullptr;  // items and texts are carved from blocks
    uint32_t arenaLeft = 0;
    uint32_t arenaBlocks = 0;
  };
  static constexpr uint32_t kShardBits = 6;
  static constexpr uint32_t kShardCount = 1u << kShardBits;
  // The top bits of the hash: the index inside a shard uses the low ones.
  static uint32_t ShardOf(uint64_t hash) { return static_cast<uint32_t>(hash >> (64 - kShardBits)); }

  StrHashTable();
  StrItem* InsertLocked(const char* p, uint32_t n, uint64_t hash, bool* isNew);
  static char* Allocate(Shard& shard, uint32_t bytes);
  static void GrowIndex(Shard& shard);

  StrItem* emptyKey_ = nullptr;
  std::atomic<StrItem*> heads_[kBucketCount];
  Shard shards_[kShardCount];
};

class DString {
public:
  DString();
  DString(const char* s);
  DString(const char* p, uint32_t n);
  explicit DString(StrItem* item);

  const char* Text() const;
  uint32_t Length() const { return Key()->length; }
  bool IsEmpty() const { return Key()->length == 0; }
  StrItem* Key() const { return StrHashTable::ItemAt(m_Key); }

  bool operator==(const DString& o) const { return m_Key == o.m_Key; }
  bool operator!=(const DString& o) const { return m_Key != o.m_Key; }
  bool operator==(const char* s) const { return strcmp(Text(), s) == 0; }

private:
  uint32_t m_Key;  // the item's number (StrHashTable::ItemNumber)
};

// Half a pointer: texts are held by millions of tokens.
static_assert(sizeof(DString) == 4, "a text is named in 32 bits");

}  // namespace vexa
