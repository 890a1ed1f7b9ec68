// StrHashTable: ELF-hashed chains of interned texts, allocated from an arena.
#include "core/str_hash_table.h"

#include <cstdlib>
#include <new>

#include "core/check.h"

namespace vexa {

StrHashTable& StrHashTable::instance() {
  static StrHashTable* table = new StrHashTable();  // lives until exit
  return *table;
}

StrHashTable::StrHashTable() {
  for (uint32_t i = 0; i < kBucketCount; ++i) heads_[i] = nullptr;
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
    uint32_t block = bytes > 65536 ? bytes : 65536;
    arena_ = static_cast<char*>(malloc(block));
    arenaLeft_ = block;
  }
  char* p = arena_;
  arena_ += bytes;
  arenaLeft_ -= bytes;
  return p;
}

StrItem* StrHashTable::Insert(const char* p, uint32_t n) {
  uint32_t bucket = Hash(p, n);
  for (StrItem* item = heads_[bucket]; item; item = item->next)
    if (item->length == n && memcmp(item->text, p, n) == 0) return item;
  char* block = Allocate(sizeof(StrItem) + n + 1);
  char* text = block + sizeof(StrItem);
  memcpy(text, p, n);
  text[n] = 0;
  StrItem* item = new (block) StrItem{heads_[bucket], bucket, n, text};
  heads_[bucket] = item;
  ++itemCount_;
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
