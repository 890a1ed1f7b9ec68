// Tests of interning: ELF hash values and identity of equal texts.
#include "core/str_hash_table.h"

#include <gtest/gtest.h>

#include <string>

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
    std::string s = "t" + std::to_string(i);
    DString d(s.c_str());
    EXPECT_STREQ(d.Text(), s.c_str());
    EXPECT_EQ(d, DString(s.c_str()));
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

}  // namespace
}  // namespace vexa
