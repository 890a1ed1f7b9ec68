// HashMap: chained map with 29 buckets that never rehashes. Its iteration
// order (bucket by bucket, newest entry first within a bucket) decides the
// order of generated files and messages, so the hash functions and the
// chaining rule are fixed. Beside the chains a small open-addressing index
// over the same entries keeps Find and Slot constant time for big maps; it
// never influences the order.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

// h = h * 33 + c over the bytes taken as signed chars.
inline uint32_t TextHash(const char* p, uint32_t n) {
  uint32_t h = 0;
  for (uint32_t i = 0; i < n; ++i) h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i])));
  return h;
}
inline uint32_t TextHash(const char* s) { return TextHash(s, static_cast<uint32_t>(strlen(s))); }

inline uint32_t AddressHash(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) / 16);
}

struct TextKeyTraits {
  using Stored = String;
  struct Lookup {
    const char* text;
    uint32_t length;
  };
  static Lookup Make(const char* s) { return {s ? s : "", s ? static_cast<uint32_t>(strlen(s)) : 0}; }
  static uint32_t Hash(const Lookup& k) { return TextHash(k.text, k.length); }
  static bool Matches(const String& stored, const Lookup& k) { return stored.Equals(k.text, k.length); }
  static String Store(const Lookup& k) { return String(k.text, k.length); }
};

struct AddressKeyTraits {
  using Stored = const void*;
  using Lookup = const void*;
  static uint32_t Hash(const void* k) { return AddressHash(k); }
  static bool Matches(const void* stored, const void* k) { return stored == k; }
  static const void* Store(const void* k) { return k; }
};

template <typename Traits, typename V>
class BasicHashMap {
public:
  static constexpr int32_t kBucketCount = 29;

  struct Entry {
    uint32_t hash;
    typename Traits::Stored key;
    V value;
    Entry* next;
  };

  BasicHashMap() = default;
  BasicHashMap(const BasicHashMap&) = delete;
  BasicHashMap& operator=(const BasicHashMap&) = delete;
  virtual ~BasicHashMap() {
    Clear();
    delete[] heads_;
  }

  int32_t Count() const { return count_; }
  int32_t BucketCount() const { return heads_ ? kBucketCount : 0; }

  V* FindKey(const typename Traits::Lookup& k) const {
    if (!heads_) return nullptr;
    Entry* e = Locate(k, Traits::Hash(k));
    return e ? &e->value : nullptr;
  }

  V& SlotKey(const typename Traits::Lookup& k) { return SlotEntry(k)->value; }

  // Finds or creates the entry for k; `created` tells which.
  Entry* SlotEntry(const typename Traits::Lookup& k, bool* created = nullptr) {
    uint32_t h = Traits::Hash(k);
    // The buckets are made on first use, all in one block: a map that is
    // never filled costs nothing, and one that is costs one allocation.
    if (!heads_) heads_ = new Entry*[kBucketCount]();
    if (Entry* e = Locate(k, h)) {
      if (created) *created = false;
      return e;
    }
    Entry*& head = heads_[h % kBucketCount];
    Entry* e = new Entry{h, Traits::Store(k), V(), head};
    head = e;
    ++count_;
    IndexInsert(e);
    if (created) *created = true;
    return e;
  }

  bool RemoveKey(const typename Traits::Lookup& k) {
    if (!heads_) return false;
    uint32_t h = Traits::Hash(k);
    for (Entry** link = &heads_[h % kBucketCount]; *link; link = &(*link)->next) {
      Entry* e = *link;
      if (e->hash == h && Traits::Matches(e->key, k)) {
        *link = e->next;
        IndexErase(e);
        delete e;
        --count_;
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (int32_t i = 0; i < BucketCount(); ++i) {
      Entry* e = heads_[i];
      while (e) {
        Entry* next = e->next;
        delete e;
        e = next;
      }
      heads_[i] = nullptr;
    }
    count_ = 0;
    index_.clear();
    indexUsed_ = 0;
  }

  Entry* First() const { return FirstFrom(0); }
  Entry* Next(const Entry* e) const {
    if (e->next) return e->next;
    return FirstFrom(static_cast<int32_t>(e->hash % kBucketCount) + 1);
  }

  class Iterator {
  public:
    Iterator(const BasicHashMap* map, Entry* e) : map_(map), e_(e) {}
    Entry& operator*() const { return *e_; }
    Entry* operator->() const { return e_; }
    Iterator& operator++() {
      e_ = map_->Next(e_);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return e_ != other.e_; }
    bool operator==(const Iterator& other) const { return e_ == other.e_; }

  private:
    const BasicHashMap* map_;
    Entry* e_;
  };
  Iterator begin() const { return Iterator(this, First()); }
  Iterator end() const { return Iterator(this, nullptr); }

private:
  // Below this size the chains are short enough; above it the index is kept.
  static constexpr int32_t kIndexThreshold = 4 * kBucketCount;

  Entry* FirstFrom(int32_t bucket) const {
    for (int32_t i = bucket; i < BucketCount(); ++i)
      if (heads_[i]) return heads_[i];
    return nullptr;
  }

  static size_t Mix(uint32_t h) { return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> 20); }

  Entry* Locate(const typename Traits::Lookup& k, uint32_t h) const {
    if (!index_.empty()) {
      size_t mask = index_.size() - 1;
      for (size_t i = Mix(h) & mask;; i = (i + 1) & mask) {
        Entry* e = index_[i];
        if (!e) return nullptr;
        if (e->hash == h && Traits::Matches(e->key, k)) return e;
      }
    }
    for (Entry* e = heads_[h % kBucketCount]; e; e = e->next)
      if (e->hash == h && Traits::Matches(e->key, k)) return e;
    return nullptr;
  }

  void IndexPlace(Entry* e) {
    size_t mask = index_.size() - 1;
    size_t i = Mix(e->hash) & mask;
    while (index_[i]) i = (i + 1) & mask;
    index_[i] = e;
    ++indexUsed_;
  }

  void IndexInsert(Entry* e) {
    if (index_.empty()) {
      if (count_ <= kIndexThreshold) return;
      Rebuild(256);
      return;  // the rebuild placed e already
    }
    if ((indexUsed_ + 1) * 2 > index_.size()) {
      Rebuild(index_.size() * 2);
      return;
    }
    IndexPlace(e);
  }

  void Rebuild(size_t size) {
    while (static_cast<size_t>(count_) * 2 > size) size *= 2;
    index_.assign(size, nullptr);
    indexUsed_ = 0;
    for (Entry* e = First(); e; e = Next(e)) IndexPlace(e);
  }

  // Linear probing with backward-shift deletion: no tombstones.
  void IndexErase(Entry* e) {
    if (index_.empty()) return;
    size_t mask = index_.size() - 1;
    size_t i = Mix(e->hash) & mask;
    while (index_[i] != e) i = (i + 1) & mask;
    index_[i] = nullptr;
    --indexUsed_;
    for (size_t j = (i + 1) & mask; index_[j]; j = (j + 1) & mask) {
      Entry* moved = index_[j];
      index_[j] = nullptr;
      --indexUsed_;
      IndexPlace(moved);
    }
  }

  int32_t count_ = 0;
  Entry** heads_ = nullptr;  // kBucketCount chains once used, newest entry first
  std::vector<Entry*> index_;
  size_t indexUsed_ = 0;
};

// Text-keyed map from a C string to a value (a pointer unless stated).
template <typename V = void*>
class HashMap : public BasicHashMap<TextKeyTraits, V> {
  using Base = BasicHashMap<TextKeyTraits, V>;

public:
  V* Find(const char* key) const { return Base::FindKey(TextKeyTraits::Make(key)); }
  V* Find(const char* key, uint32_t n) const { return Base::FindKey({key, n}); }
  V* Find(const String& key) const { return Base::FindKey({key.Text(), key.Length()}); }
  V& Slot(const char* key) { return Base::SlotKey(TextKeyTraits::Make(key)); }
  V& Slot(const String& key) { return Base::SlotKey({key.Text(), key.Length()}); }
  bool Remove(const char* key) { return Base::RemoveKey(TextKeyTraits::Make(key)); }
  bool Contains(const char* key) const { return Find(key) != nullptr; }
  bool Contains(const String& key) const { return Find(key) != nullptr; }
};

// Text-keyed map whose values are Strings owned by the map.
using StringHashMap = HashMap<String>;

// Map keyed by object identity; some are used as sets.
template <typename V = void*>
class AddressMap : public BasicHashMap<AddressKeyTraits, V> {
  using Base = BasicHashMap<AddressKeyTraits, V>;

public:
  V* Find(const void* key) const { return Base::FindKey(key); }
  V& Slot(const void* key) { return Base::SlotKey(key); }
  bool Remove(const void* key) { return Base::RemoveKey(key); }
  bool Contains(const void* key) const { return Find(key) != nullptr; }
};

}  // namespace vexa
