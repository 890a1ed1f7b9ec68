// AddressRegion: one large range of address space, reserved once and handed
// out in blocks, so that anything stored in it can be named by a 32-bit
// number (its offset in fixed steps) instead of a 64-bit pointer. Millions
// of tokens and texts refer to each other; half-size references halve what
// those links cost.
//
// Only address space is reserved at first: a block becomes usable memory
// when it is taken, and the host gives it pages only as they are touched.
// Taking a block is one atomic step, so threads take blocks without a lock;
// a region is never given back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vexa {

class AddressRegion {
public:
  // Reserves `bytes` of address space (at most an eighth of a limit the
  // process has on it), or the largest half, quarter, ... of that the host
  // grants, down to `minimum`; stops the program when not even that can be
  // had.
  AddressRegion(size_t bytes, size_t minimum);
  AddressRegion(const AddressRegion&) = delete;
  AddressRegion& operator=(const AddressRegion&) = delete;

  char* base() const { return base_; }
  size_t size() const { return size_; }
  bool holds(const void* p) const {
    return static_cast<size_t>(static_cast<const char*>(p) - base_) < size_;
  }

  // n bytes (rounded up to whole pages) of zeroed, writable memory at the
  // next free place whose offset is a multiple of `align` (a power of two,
  // at least a page; 0 for a page); null when the region is full.
  char* takeBlock(size_t n, size_t align = 0);
  // A block of n bytes (as takeBlock) cut into slots of `slot` bytes: the
  // first slot, and their number in *count; null when the region is full.
  // The region's very first slot is never handed out, so that slot number
  // 0 can stand for none.
  char* takeSlots(size_t n, size_t slot, size_t* count);
  // Bytes handed out so far.
  size_t used() const { return used_.load(std::memory_order_relaxed); }

private:
  char* base_ = nullptr;
  size_t size_ = 0;
  std::atomic<size_t> used_{0};
};

}  // namespace vexa
