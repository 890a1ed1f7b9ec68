// Tests of interning: ELF hash values and identity of equal texts.
#include "core/str_hash_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/name_pool.h"

namespace vexa {
namespace {

TEST(StrHashTable, HashExamples) {
  EXPECT_EQ(StrHashTable::Hash("a", 1), 97u);
  EXPECT_EQ(StrHashTable::Hash("ab", 2), 1650u);
  EXPECT_EQ(StrHashTable::Hash("abc", 3), 26499u);
}

TEST(DString, EqualTextsShareOneItem) {
  std::string a = "interned";
  std::string b = std::string("inter") + "ned";
  EXPECT_EQ(DString(a.c_str()).Key(), DString(b.c_str()).Key());
  EXPECT_EQ(DString(static_cast<const char*>(nullptr)).Key(), DString("").Key());
  EXPECT_EQ(DString("").Key(), StrHashTable::instance().EmptyKey());
  EXPECT_NE(DString("ab"), DString("abc"));
  EXPECT_EQ(DString("abcdef", 3), DString("abc"));
  EXPECT_STREQ(DString("abc").Text(), "abc");
  EXPECT_EQ(DString("abc").Length(), 3u);
}

TEST(DString, ManyTextsStayDistinct) {
  for (int i = 0; i < 2000; ++i) {
    std::string s = std::to_string(i);
    s.insert(s.begin(), 't');
    DString d(s.c_str());
    EXPECT_STREQ(d.Text(), s.c_str());
    EXPECT_EQ(d, DString(s.c_str()));
  }
}

// Far more texts than the index holds at first: it grows, and every text
// still finds its one item, which stays in the chain of its ELF bucket.
TEST(StrHashTable, IndexGrowsAndKeepsEveryText) {
  StrHashTable& table = StrHashTable::instance();
  uint32_t capacity = table.IndexCapacity();
  std::vector<StrItem*> items;
  for (int i = 0; i < 300000; ++i) {
    std::string s = "grow_" + std::to_string(i);
    items.push_back(table.Insert(s.c_str()));
  }
  EXPECT_GT(table.IndexCapacity(), capacity);
  EXPECT_LE(table.ItemCount() * 2, table.IndexCapacity());
  for (int i = 0; i < 300000; i += 7) {
    std::string s = "grow_" + std::to_string(i);
    StrItem* item = table.Insert(s.c_str());
    ASSERT_EQ(item, items[i]);
    EXPECT_STREQ(item->text, s.c_str());
    EXPECT_EQ(item->length, s.size());
    ASSERT_EQ(item->bucket, StrHashTable::Hash(s.data(), static_cast<uint32_t>(s.size())));
    bool foreign = false;
    for (StrItem* at = items[i]; at && !foreign; at = at->next) foreign = at->bucket != item->bucket;
    EXPECT_FALSE(foreign) << "the chain of an item holds only its bucket";
  }
}

// The index hash reads words; a text that ends at the end of its block must
// be read only up to its last byte (the sanitizer build checks this), and
// texts that differ in any one byte stay apart.
TEST(StrHashTable, TextsOfEveryLengthUpToTheirLastByte) {
  for (uint32_t n = 0; n <= 40; ++n) {
    std::unique_ptr<char[]> block(new char[n]);
    for (uint32_t i = 0; i < n; ++i) block[i] = static_cast<char>('a' + (i * 7) % 26);
    std::string copy(block.get(), n);
    StrItem* item = StrHashTable::instance().Insert(block.get(), n);
    EXPECT_EQ(item, StrHashTable::instance().Insert(copy.c_str()));
    EXPECT_EQ(StrHashTable::TextHash(block.get(), n), StrHashTable::TextHash(copy.data(), n));
    for (uint32_t i = 0; i < n; ++i) {
      std::string changed = copy;
      changed[i] = static_cast<char>(changed[i] ^ 0x20);
      EXPECT_NE(StrHashTable::instance().Insert(changed.c_str()), item) << n << " " << i;
    }
  }
}

TEST(NamePool, OneRecordPerName) {
  NamePool& pool = NamePool::simpleNames();
  uint32_t allocations = pool.Allocations();
  NameRecord* a = pool.Request("Shape");
  NameRecord* b = pool.Request("Shape");
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->lowerName.Text(), "shape");
  EXPECT_EQ(a->text, a->name.Text());
  EXPECT_EQ(pool.Allocations(), allocations + 1);
  EXPECT_NE(&NamePool::simpleNames(), &NamePool::qualifiedNames());
  EXPECT_NE(NamePool::qualifiedNames().Request("Shape"), a);
}

// Threads interning the same new texts at once, each in its own order, all
// get the one item of each text; so do threads asking for the same names.
TEST(StrHashTable, ThreadsAtOnceShareOneItemPerText) {
  constexpr int kThreads = 8;
  constexpr int kTexts = 20000;
  std::vector<std::vector<StrItem*>> items(kThreads, std::vector<StrItem*>(kTexts));
  std::vector<std::vector<NameRecord*>> names(kThreads, std::vector<NameRecord*>(kTexts / 10));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kTexts; ++k) {
        int i = (k * 7919 + t * 104729) % kTexts;  // a different order per thread
        std::string s = "shared_" + std::to_string(i);
        items[t][i] = StrHashTable::instance().Insert(s.c_str());
        if (i % 10 == 0) names[t][i / 10] = NamePool::simpleNames().Request(s.c_str());
      }
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kTexts; ++i) {
    std::string s = "shared_" + std::to_string(i);
    ASSERT_STREQ(items[0][i]->text, s.c_str());
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(items[t][i], items[0][i]) << s;
    ASSERT_EQ(StrHashTable::instance().Insert(s.c_str()), items[0][i]);
  }
  for (int i = 0; i < kTexts / 10; ++i)
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(names[t][i], names[0][i]);
}

}  // namespace
}  // namespace vexa
