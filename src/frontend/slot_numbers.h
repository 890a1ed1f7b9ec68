// SlotNumbers: the 32-bit numbers of objects kept in one reserved range of
// address space cut into slots of kSlotBytes each (see AddressRegion): an
// object's number is its slot's offset from the range's start, in slots.
// Slot 0 is never handed out, so number 0 stands for none. Tokens and the
// locations of their lines are named this way rather than by pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/check.h"

namespace vexa {

template <class Object, size_t kSlot>
struct SlotNumbers {
  static constexpr size_t kSlotBytes = kSlot;
  // Set once, when the range is first taken; every object that has a
  // number was made after that.
  static inline char* base = nullptr;
  static inline size_t bytes = 0;

  // The number of an object of the range; stops the program for any other.
  static uint32_t numberOf(const Object* object) {
    if (!object) return 0;
    size_t offset = static_cast<size_t>(reinterpret_cast<const char*>(object) - base);
    VEXA_CHECK(offset < bytes);  // only objects of the range have a number
    return static_cast<uint32_t>(offset / kSlotBytes);
  }
  static Object* at(uint32_t number) {
    return number ? reinterpret_cast<Object*>(base + size_t(number) * kSlotBytes) : nullptr;
  }
};

}  // namespace vexa
