// Tests for AddressRegion: blocks are usable, zeroed, placed where asked,
// slot 0 is never handed out, the reservation grows behind itself up to
// the span, and the region says when it is full.
#include "core/address_region.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace vexa {
namespace {

constexpr size_t kMiB = size_t(1) << 20;

TEST(AddressRegionTest, BlocksAreWholePagesOfZeroedMemoryInOrder) {
  AddressRegion region(16 * kMiB, 16 * kMiB);
  ASSERT_EQ(region.size(), 16 * kMiB);
  char* a = region.takeBlock(100);
  ASSERT_EQ(a, region.base());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % (2 * kMiB), 0u);
  char* b = region.takeBlock(5000);
  // 100 bytes take one page of 4 KiB.
  EXPECT_EQ(b, a + 4096);
  for (size_t i = 0; i < 8192; ++i) ASSERT_EQ(b[i], 0) << i;
  b[8191] = 1;
  EXPECT_TRUE(region.holds(b + 8191));
  EXPECT_FALSE(region.holds(region.base() + region.size()));
  EXPECT_FALSE(region.holds(region.base() - 1));
  EXPECT_EQ(region.used(), 3u * 4096);
}

TEST(AddressRegionTest, AlignedBlocksAndAFullRegion) {
  AddressRegion region(8 * kMiB, 8 * kMiB);
  char* a = region.takeBlock(4096);
  char* big = region.takeBlock(2 * kMiB, 2 * kMiB);
  EXPECT_EQ(big, a + 2 * kMiB);
  big[2 * kMiB - 1] = 1;
  EXPECT_EQ(region.takeBlock(4 * kMiB), big + 2 * kMiB);  // exactly what is left
  EXPECT_EQ(region.takeBlock(4096), nullptr);
  EXPECT_EQ(region.takeBlock(2 * kMiB, 2 * kMiB), nullptr);
}

// Threads take blocks at the same time without a lock; no two get the
// same place.
TEST(AddressRegionTest, SlotZeroOfTheRegionIsNeverHandedOut) {
  AddressRegion region(4 * 4096, 4096);
  size_t count = 0;
  // 24-byte slots: a page holds 170 of them, the region's first page one
  // fewer, starting at slot 1.
  char* first = region.takeSlots(4096, 24, &count);
  EXPECT_EQ(first, region.base() + 24);
  EXPECT_EQ(count, 169u);
  char* second = region.takeSlots(4096, 24, &count);
  EXPECT_EQ(second, region.base() + 4096);
  EXPECT_EQ(count, 170u);
  count = 7;
  EXPECT_EQ(region.takeSlots(3 * 4096, 24, &count), nullptr);  // more than is left
  EXPECT_EQ(count, 7u);
}

TEST(AddressRegionTest, ThreadsTakeDistinctBlocks) {
  constexpr int kThreads = 4;
  constexpr int kEach = 64;
  AddressRegion region(kThreads * kEach * 4096, 4096);
  std::vector<std::vector<char*>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&region, &taken, i] {
      for (int n = 0; n < kEach; ++n) {
        char* p = region.takeBlock(4096);
        if (p) p[0] = static_cast<char>(i + 1);
        taken[i].push_back(p);
      }
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i)
    for (char* p : taken[i]) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p[0], static_cast<char>(i + 1));
    }
  EXPECT_EQ(region.takeBlock(4096), nullptr);
}

// A region reserves a small first part and grows as blocks are taken; the
// blocks stay where they were, one after the other, up to the span.
// ThreadSanitizer keeps the place where ranges go for its own tables: there
// a range is reserved elsewhere, its whole span at once.
#if defined(__SANITIZE_THREAD__)
constexpr bool kPlacedElsewhere = true;
#else
constexpr bool kPlacedElsewhere = false;
#endif

TEST(AddressRegionTest, TheReservationGrowsBehindItselfUpToTheSpan) {
  AddressRegion region(64 * kMiB, 2 * kMiB);
  if (kPlacedElsewhere) {
    ASSERT_EQ(region.size(), 64 * kMiB);
  } else {
    ASSERT_LE(region.size(), 2 * kMiB);
  }
  EXPECT_EQ(region.span(), 64 * kMiB);
  std::vector<char*> blocks;
  for (int i = 0; i < 16; ++i) {
    char* p = region.takeBlock(4 * kMiB);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p, region.base() + size_t(i) * 4 * kMiB);
    p[0] = 1;
    p[4 * kMiB - 1] = 2;
    blocks.push_back(p);
  }
  // Every block still holds what was written into it.
  for (char* p : blocks) ASSERT_EQ(p[0] + p[4 * kMiB - 1], 3);
  EXPECT_EQ(region.size(), 64 * kMiB);
  EXPECT_TRUE(region.holds(blocks.back() + 4 * kMiB - 1));
  EXPECT_EQ(region.takeBlock(4096), nullptr);  // the span is used up
}

// Each part is at least as large as all before it, so a region that grows
// by small blocks grows its reservation a few times only, and never to
// more than twice what it hands out (or a large page).
TEST(AddressRegionTest, TheReservationStaysWithinTwiceWhatIsUsed) {
  AddressRegion region(size_t(1) << 36, 2 * kMiB);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(region.takeBlock(64 << 10), nullptr) << i;
  EXPECT_GE(region.size(), region.used());
  if (!kPlacedElsewhere) {
    EXPECT_LE(region.size(), 2 * region.used() + 2 * kMiB);
  }
}

// Under a limit on the address space, ranges far larger than the limit
// are made and used as far as the limit lets them grow; past it a block
// is refused, not a reason to stop the program. (Sanitizers reserve their
// shadow memory beyond any such limit and are left out.)
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(AddressRegionTest, UnderAnAddressSpaceLimitARegionGrowsAsFarAsItMay) {
  EXPECT_EXIT(
      {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(1) << 30;
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        AddressRegion region(size_t(24) << 32, 32 * kMiB);  // a span of 96 GB
        if (!region.base() || region.size() > 32 * kMiB) _exit(3);
        size_t taken = 0;
        while (region.takeBlock(16 * kMiB)) taken += 16 * kMiB;
        // Most of the gigabyte, never more; ahead of what is used no more
        // than a quarter of it (or a large page).
        if (region.size() > region.used() + region.used() / 4 + 2 * kMiB) _exit(5);
        _exit(taken >= 256 * kMiB && taken < (size_t(1) << 30) ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace vexa
