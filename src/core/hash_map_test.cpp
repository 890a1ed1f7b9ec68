// Tests of HashMap: hash values, iteration order and the side index.
#include "core/hash_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

// Checks HashMap against its fixed rules: the hash values, the bucket-by-bucket order with the
// newest entry first, and lookups once the side index exists. Keys walks a map with its iterator
// and returns the key texts in that order, which the order tests compare with lists written by
// hand or worked out from the rules. Each test starts with a fresh map, since bucket storage
// appears on first insertion and outlives Clear.
std::vector<std::string> Keys(const HashMap<int>& map) {
  std::vector<std::string> keys;
  for (auto& entry : map) keys.push_back(entry.key.Text());
  return keys;
}

TEST(HashMap, HashAndBucketExamples) {
  struct Case { const char* key; uint32_t hash; uint32_t bucket; };
  // Worked for "ab": 97 * 33 + 98 = 3299, and 3299 % 29 = 22. The byte E9 counts as -23, which
  // wraps to 4294967273.
  const Case cases[] = {
      {"a", 97, 10}, {"ab", 3299, 22}, {"abc", 108966, 13}, {"\xE9", 4294967273u, 22}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextHash(c.key), c.hash) << c.key;
    EXPECT_EQ(TextHash(c.key) % 29, c.bucket) << c.key;
  }
}

// "a" is 97 and "~" is 126, both 10 modulo 29; "b" is 98 and falls in bucket 11.
TEST(HashMap, IterationIsBucketOrderNewestFirst) {
  HashMap<int> map;
  map.Slot("a") = 1;
  map.Slot("~") = 2;  // same bucket as "a", inserted later: comes first
  map.Slot("b") = 3;
  map.Slot("") = 4;  // bucket 0: before everything
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"", "~", "a", "b"}));
}

TEST(HashMap, EmptyMapFindsNothing) {
  HashMap<int> map;
  EXPECT_EQ(map.Find("x"), nullptr);
  EXPECT_FALSE(map.Remove("x"));
  // Lookups and removals do not create the buckets; only Slot does.
  EXPECT_EQ(map.BucketCount(), 0);
  EXPECT_EQ(map.First(), nullptr);
}

TEST(HashMap, SlotTwiceGivesOneEntry) {
  HashMap<int> map;
  int* first = &map.Slot("k");
  *first = 7;
  // Entries are separate heap nodes, so a value's address holds until its entry is removed or the
  // map is cleared.
  EXPECT_EQ(&map.Slot("k"), first);
  EXPECT_EQ(map.Count(), 1);
  EXPECT_EQ(*map.Find("k"), 7);
}

TEST(HashMap, RemoveAndClearKeepBuckets) {
  HashMap<int> map;
  map.Slot("a") = 1;
  map.Slot("~") = 2;
  EXPECT_TRUE(map.Remove("a"));
  EXPECT_FALSE(map.Remove("a"));
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"~"}));
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.First(), nullptr);
  // Clear deletes the entries but keeps the array of chain heads.
  EXPECT_EQ(map.BucketCount(), 29);
  map.Slot("b") = 1;
  EXPECT_EQ(map.BucketCount(), 29);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"b"}));
}

// Many keys: the side index must agree with the chains, through removals,
// and the iteration order must be the chained one.
TEST(HashMap, LargeMapKeepsOrderAndFindsEveryKey) {
  HashMap<int> map;
  const int n = 5000;
  for (int i = 0; i < n; ++i) map.Slot(("key" + std::to_string(i)).c_str()) = i;
  // Removes 1667 keys, each erased from both its chain and the index, whose following run of slots
  // is placed again.
  for (int i = 0; i < n; i += 3) EXPECT_TRUE(map.Remove(("key" + std::to_string(i)).c_str()));
  for (int i = 0; i < n; ++i) {
    int* v = map.Find(("key" + std::to_string(i)).c_str());
    if (i % 3 == 0) {
      EXPECT_EQ(v, nullptr) << i;
    } else {
      ASSERT_NE(v, nullptr) << i;
      EXPECT_EQ(*v, i);
    }
  }
  // Expected order computed from the rules: by bucket, and within a bucket
  // by decreasing insertion index.
  std::vector<std::vector<std::string>> buckets(29);
  for (int i = 0; i < n; ++i) {
    if (i % 3 == 0) continue;
    std::string key = "key" + std::to_string(i);
    // Inserting at the front puts later keys first, as the chains do.
    buckets[TextHash(key.c_str()) % 29].insert(buckets[TextHash(key.c_str()) % 29].begin(), key);
  }
  std::vector<std::string> expected;
  for (auto& b : buckets) expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(Keys(map), expected);
}

TEST(HashMap, StringValuesAndAddressKeys) {
  StringHashMap texts;
  // A new entry's value starts as V(), here an empty String.
  EXPECT_STREQ(texts.Slot("k").Text(), "");
  texts.Slot("k") = "value";
  EXPECT_STREQ(texts.Find("k")->Text(), "value");

  AddressMap<int> byAddress;
  int a, b;
  byAddress.Slot(&a) = 1;
  byAddress.Slot(&b) = 2;
  EXPECT_EQ(*byAddress.Find(&a), 1);
  EXPECT_EQ(byAddress.Find(&texts), nullptr);
  EXPECT_EQ(byAddress.Count(), 2);
  // Addresses are divided by 16 before the bucket is taken.
  EXPECT_EQ(AddressHash(reinterpret_cast<void*>(0x160)), 0x16u);
}

}  // namespace
}  // namespace vexa
