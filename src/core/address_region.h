// AddressRegion: one range of address space, handed out in blocks, so that
// anything stored in it can be named by a 32-bit number (its offset in
// fixed steps) instead of a 64-bit pointer. Millions of tokens and texts
// refer to each other; half-size references halve what those links cost.
//
// The range may reach as far as its numbers do (its span), but only what
// is used is reserved: a small part at first, then further parts right
// behind it as blocks are taken, each as large as all before it (a quarter
// of it under a limit on the address space), so the address space
// reserved stays within twice (one and a quarter times) what the input
// needs and fits under a limit the process has on it. The range is placed where the whole
// span is free, away from where the host puts its own mappings, so that
// the parts behind it can be had; without a limit on the address space a
// range that cannot be placed so reserves its whole span at once, which
// costs nothing there.
//
// Only address space is reserved: a block becomes usable memory when it
// is taken, and the host gives it pages only as they are touched. Taking a
// block is one atomic step, so threads take blocks without a lock (growing
// the reservation takes one); a region is never given back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vexa {

class AddressRegion {
public:
  // A range whose blocks lie within `span` bytes of its base, `first` of
  // them reserved now (less when the host grants less). A region of which
  // nothing could be reserved hands out no block.
  AddressRegion(size_t span, size_t first);
  AddressRegion(const AddressRegion&) = delete;
  AddressRegion& operator=(const AddressRegion&) = delete;

  char* base() const { return base_; }
  // How far the region may reach: every block lies below base() + span().
  size_t span() const { return span_; }
  // The bytes reserved so far.
  size_t size() const { return size_.load(std::memory_order_acquire); }
  bool holds(const void* p) const {
    return static_cast<size_t>(static_cast<const char*>(p) - base_) < size();
  }

  // n bytes (rounded up to whole pages) of zeroed, writable memory at the
  // next free place whose offset is a multiple of `align` (a power of two,
  // at least a page; 0 for a page); null when the region is full, or the
  // reservation cannot grow to hold the block, or the host gives no memory.
  char* takeBlock(size_t n, size_t align = 0);
  // A block of n bytes (as takeBlock) cut into slots of `slot` bytes: the
  // first slot, and their number in *count; null when no block is had.
  // The region's very first slot is never handed out, so that slot number
  // 0 can stand for none.
  char* takeSlots(size_t n, size_t slot, size_t* count);
  // Bytes handed out so far.
  size_t used() const { return used_.load(std::memory_order_relaxed); }

private:
  // Reserves the address space behind the reservation up to at least `end`
  // bytes from the base; false when the host refuses it.
  bool growTo(size_t end);

  char* base_ = nullptr;
  size_t span_ = 0;
  std::atomic<size_t> size_{0};
  std::atomic<size_t> used_{0};
  std::mutex growing_;
};

}  // namespace vexa
