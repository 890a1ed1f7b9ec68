// StrHashTable and DString: the process-wide table of interned texts. Equal
// texts share one item, so comparing two DStrings compares two pointers.
// Items are never freed; the table lives as long as the process.
#pragma once

#include <cstdint>
#include <cstring>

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
  StrItem* Insert(const char* p, uint32_t n);
  StrItem* EmptyKey() const;

  // ELF hash of the bytes taken as signed chars, reduced to the table size.
  static uint32_t Hash(const char* p, uint32_t n);

  uint32_t ItemCount() const { return itemCount_; }

private:
  StrHashTable();
  char* Allocate(uint32_t bytes);

  StrItem* emptyKey_ = nullptr;
  StrItem* heads_[kBucketCount];
  uint32_t itemCount_ = 0;
  char* arena_ = nullptr;  // items and texts are carved from large blocks
  uint32_t arenaLeft_ = 0;
};

class DString {
public:
  DString();
  DString(const char* s);
  DString(const char* p, uint32_t n);
  explicit DString(StrItem* item);

  const char* Text() const;
  uint32_t Length() const { return m_Key->length; }
  bool IsEmpty() const { return m_Key->length == 0; }
  StrItem* Key() const { return m_Key; }

  bool operator==(const DString& o) const { return m_Key == o.m_Key; }
  bool operator!=(const DString& o) const { return m_Key != o.m_Key; }
  bool operator==(const char* s) const { return strcmp(Text(), s) == 0; }

private:
  StrItem* m_Key;
};

}  // namespace vexa
