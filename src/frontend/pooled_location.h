// PooledLocation: the Location the scanner makes for each line. A large
// file has millions of lines, so these come from a pool instead of one heap
// call each: released storage waits on a free list for the next line, and
// the pool takes more in large blocks, which it keeps for the whole run. To
// everyone else it is a plain Location.
//
// All pooled locations live in one reserved range of address space, cut in
// slots of one location each, so that a token names its location by the
// slot's number in 32 bits (TokenLocation) rather than by a pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/location.h"
#include "frontend/slot_numbers.h"

namespace vexa {

// The numbers of pooled locations: slots of 16 bytes, one location each.
using LocationSlots = SlotNumbers<Location, 16>;

class PooledLocation final : public Location {
public:
  PooledLocation(DString file, int32_t line) : Location(file, line) {}

  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  // Location::giveBack once the pool exists: a location whose last handle
  // let go goes back to the pool.
  static void giveBack(Location* location);
};

// A token's counted reference to its pooled location, in 32 bits. It holds
// the location as a LocationRef would, and reads like one.
class TokenLocation {
public:
  TokenLocation() = default;
  TokenLocation(const TokenLocation&) = delete;
  ~TokenLocation() {
    if (number_) LocationSlots::at(number_)->Release();
  }
  TokenLocation& operator=(const TokenLocation& other) { return *this = other.Get(); }
  // A PooledLocation or null.
  TokenLocation& operator=(Location* location) {
    uint32_t number = LocationSlots::numberOf(location);
    if (location) location->AddRef();
    if (number_) LocationSlots::at(number_)->Release();
    number_ = number;
    return *this;
  }

  // Holds a PooledLocation (or null) on a reference counted already: the
  // scanner counts ahead for the tokens of a line. The token held none.
  void adopt(Location* location) { number_ = LocationSlots::numberOf(location); }

  Location* Get() const { return LocationSlots::at(number_); }
  Location* operator->() const { return Get(); }
  explicit operator bool() const { return number_ != 0; }
  operator LocationRef() const { return LocationRef(Get()); }

private:
  uint32_t number_ = 0;
};

}  // namespace vexa
