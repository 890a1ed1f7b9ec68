// Tests of the InternCache: whatever way a text takes (the table of blank
// runs, a cache slot, the StrHashTable), it ends at the one item of its text.
#include "frontend/intern_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

TEST(InternCache, EveryTextGetsTheItemOfTheTable) {
  std::vector<std::string> texts = {
      " ", "\t", "\n", "  ", "\n    ", "\n\t\t", "\t\t\t", " \t", "\t ", "\n \t", "\n\n",
      "\n" + std::string(63, ' '), "\n" + std::string(64, ' '), std::string(64, ' '),
      std::string(65, ' '), "\r\n", "a", "name", "name_of_a_longer_thing", "x", ""};
  InternCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) {
      // Copied, so that only the bytes and not the address can match.
      std::string copy = text;
      DString interned = cache.intern(copy.data(), static_cast<uint32_t>(copy.size()));
      EXPECT_EQ(interned.Key(), DString(text.data(), static_cast<uint32_t>(text.size())).Key())
          << "[" << text << "]";
      EXPECT_EQ(std::string(interned.Text(), interned.Length()), text);
    }
  }
}

// Texts that share a set of the cache replace each other there and still come
// back as their own items.
TEST(InternCache, TextsThatCompeteForSlotsStayApart) {
  InternCache cache;
  std::vector<StrItem*> items;
  const int kTexts = 3 * static_cast<int>(InternCache::kSets) * InternCache::kWays;
  for (int i = 0; i < kTexts; ++i) {
    std::string text = "slot" + std::to_string(i);
    items.push_back(cache.intern(text.data(), static_cast<uint32_t>(text.size())).Key());
  }
  for (int i = 0; i < kTexts; ++i) {
    std::string text = "slot" + std::to_string(i);
    ASSERT_EQ(cache.intern(text.data(), static_cast<uint32_t>(text.size())).Key(), items[i]);
    ASSERT_STREQ(items[i]->text, text.c_str());
  }
}

// A text seen for the first time does not push a text that came again out
// of its set: the name keeps being found in the cache while comments and
// literals that never repeat pass by.
TEST(InternCache, NewTextsLeaveRepeatedOnesInTheirSlots) {
  InternCache cache;
  const std::string hot = "repeated_name_of_the_test";
  const uint32_t set = InternCache::setOf(hot.data(), static_cast<uint32_t>(hot.size()));
  std::vector<std::string> rivals;
  for (int i = 0; rivals.size() < 3; ++i) {
    std::string text = "one_off_comment_text_" + std::to_string(i);
    if (InternCache::setOf(text.data(), static_cast<uint32_t>(text.size())) == set) rivals.push_back(text);
  }
  StrItem* item = cache.intern(hot.data(), static_cast<uint32_t>(hot.size())).Key();
  for (const std::string& rival : rivals) {
    uint64_t before = cache.tableLookups();
    StrItem* rivalItem = cache.intern(rival.data(), static_cast<uint32_t>(rival.size())).Key();
    EXPECT_EQ(cache.tableLookups(), before + 1);
    EXPECT_STREQ(rivalItem->text, rival.c_str());
    before = cache.tableLookups();
    EXPECT_EQ(cache.intern(hot.data(), static_cast<uint32_t>(hot.size())).Key(), item);
    EXPECT_EQ(cache.tableLookups(), before) << "the repeated text was pushed out by " << rival;
  }
  // A rival that comes again is a repeated text too and takes a place.
  const std::string& last = rivals.back();
  uint64_t before = cache.tableLookups();
  StrItem* rivalItem = cache.intern(last.data(), static_cast<uint32_t>(last.size())).Key();
  EXPECT_EQ(cache.tableLookups(), before + 1);
  EXPECT_EQ(cache.intern(last.data(), static_cast<uint32_t>(last.size())).Key(), rivalItem);
  EXPECT_EQ(cache.tableLookups(), before + 1);
}

}  // namespace
}  // namespace vexa
