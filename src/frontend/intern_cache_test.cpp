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

// Texts that share a cache slot replace each other there and still come
// back as their own items.
TEST(InternCache, TextsThatCompeteForSlotsStayApart) {
  InternCache cache;
  std::vector<StrItem*> items;
  const int kTexts = 3 * static_cast<int>(InternCache::kSlots);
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

}  // namespace
}  // namespace vexa
