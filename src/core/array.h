// Array: ordered growable sequence. Elements stay in insertion order; no
// operation reorders them. An Array of pointers owns only its block, never
// the pointees. For value elements (String, Handle) every slot up to the
// capacity holds a valid value, empty beyond the count.
#pragma once

#include <cstdint>
#include <utility>

#include "core/check.h"
#include "core/string.h"

namespace vexa {

template <typename T>
class Array {
public:
  Array() = default;
  Array(const Array& other) { *this = other; }
  Array(Array&& other) noexcept
      : count_(other.count_), data_(other.data_), capacity_(other.capacity_),
        growthStep_(other.growthStep_) {
    other.count_ = 0;
    other.data_ = nullptr;
    other.capacity_ = 0;
  }
  virtual ~Array() { delete[] data_; }

  Array& operator=(const Array& other) {
    if (this == &other) return *this;
    Remove(0, count_);
    Grow(other.count_);
    for (int32_t i = 0; i < other.count_; ++i) data_[i] = other.data_[i];
    count_ = other.count_;
    return *this;
  }
  Array& operator=(Array&& other) noexcept {
    if (this == &other) return *this;
    delete[] data_;
    count_ = other.count_;
    data_ = other.data_;
    capacity_ = other.capacity_;
    growthStep_ = other.growthStep_;
    other.count_ = 0;
    other.data_ = nullptr;
    other.capacity_ = 0;
    return *this;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return count_ == 0; }
  T& operator[](int32_t i) { return data_[i]; }
  const T& operator[](int32_t i) const { return data_[i]; }
  T& Last() { return data_[count_ - 1]; }
  const T& Last() const { return data_[count_ - 1]; }

  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  void Append(const T& e) { Insert(count_, e); }

  virtual int32_t Insert(int32_t i, const T& e) {
    if (count_ + 1 > capacity_) {
      T copy = e;  // e may live in our own block
      Grow(count_ + 1);
      InsertAt(i, std::move(copy));
    } else {
      InsertAt(i, T(e));
    }
    return count_;
  }

  virtual int32_t Remove(int32_t i, int32_t n) {
    if (n <= 0) return count_;
    for (int32_t k = i; k + n < count_; ++k) data_[k] = std::move(data_[k + n]);
    for (int32_t k = count_ - n; k < count_; ++k) data_[k] = T();
    count_ -= n;
    return count_;
  }

  // Grows the block to n when needed and sets the count to n; shrinking only
  // lowers the count. A step of -1 keeps the growth step.
  void Resize(int32_t n, int32_t step = -1) {
    if (step >= 0) growthStep_ = step;
    if (n > count_) {
      if (n > capacity_) Grow(n);
    } else {
      for (int32_t k = n; k < count_; ++k) data_[k] = T();
    }
    count_ = n;
  }

  // For Arrays of String used as sets of names.
  void AppendUnique(const char* s) {
    for (int32_t k = 0; k < count_; ++k)
      if (data_[k].Equals(s)) return;
    Append(T(s));
  }

  int32_t IndexOf(const T& e) const {
    for (int32_t k = 0; k < count_; ++k)
      if (data_[k] == e) return k;
    return -1;
  }

  void Clear() { Remove(0, count_); }

private:
  void InsertAt(int32_t i, T&& e) {
    for (int32_t k = count_; k > i; --k) data_[k] = std::move(data_[k - 1]);
    data_[i] = std::move(e);
    ++count_;
  }

  // Growth is geometric (at least doubling) so that appending stays
  // amortised constant; the element order is unaffected by the rule.
  void Grow(int32_t needed) {
    if (needed <= capacity_) return;
    int32_t grow = needed - capacity_;
    if (grow < growthStep_) grow = growthStep_;
    if (grow < capacity_) grow = capacity_;
    // Worked out in 64 bits: doubling a capacity past 2^30 must stop the
    // program, not wrap round to a negative size.
    int64_t newCapacity = static_cast<int64_t>(capacity_) + grow;
    VEXA_CHECK(newCapacity > 0 && newCapacity <= INT32_MAX);  // too many elements
    T* block = new T[static_cast<size_t>(newCapacity)];
    for (int32_t k = 0; k < count_; ++k) block[k] = std::move(data_[k]);
    delete[] data_;
    data_ = block;
    capacity_ = static_cast<int32_t>(newCapacity);
  }

  int32_t count_ = 0;
  T* data_ = nullptr;
  int32_t capacity_ = 0;
  int32_t growthStep_ = 0;
};

}  // namespace vexa
