// Handle: reference-counted pointer to a shared object derived from
// RefCounted. Copying a handle raises the count; the last handle deletes.
//
// Handles of one object may be copied and dropped on any thread at once:
// the count is atomic, and the object is disposed of exactly once, on the
// thread whose handle goes last, after every other thread's last use of
// it. The count is all that is synchronised: a shared object must not be
// changed once a second thread may hold a handle to it (a Location is
// never changed after it is made), and one Handle variable is like any
// other variable, read by many threads or written by one.
#pragma once

#include <atomic>
#include <cstdint>

namespace vexa {

// The count of an object shared through handles. There is no virtual
// table: a location is made for every line of every file, and a table
// pointer would be a third of one. T is the class that derives from it;
// when the last handle lets go, T::destroy(object) disposes of it if T has
// one (a class whose objects come from a pool), and delete as a T does
// otherwise, so an object is deleted as T or as a class T's own operator
// delete accepts.
template <typename T>
class RefCounted {
public:
  // A new handle is made from one that is held already, so raising the
  // count orders nothing. Lowering it publishes this thread's use of the
  // object to the thread that drops the last handle (release), and that
  // thread sees every such use before it disposes of the object (acquire).
  // A count of more than one is for a maker that counts the references of
  // many holders in one step (the scanner, for the tokens of a line).
  void AddRef(int32_t count = 1) { refCount_.fetch_add(count, std::memory_order_relaxed); }
  void Release(int32_t count = 1) {
    if (refCount_.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    T* self = static_cast<T*>(this);
    if constexpr (requires { T::destroy(self); })
      T::destroy(self);
    else
      delete self;
  }
  int32_t RefCount() const { return refCount_.load(std::memory_order_relaxed); }

protected:
  RefCounted() = default;
  // A copy of the object is not held by any handle yet.
  RefCounted(const RefCounted&) {}
  RefCounted& operator=(const RefCounted&) { return *this; }
  ~RefCounted() = default;

private:
  std::atomic<int32_t> refCount_{0};
};

template <typename T>
class Handle {
public:
  Handle() = default;
  Handle(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  Handle(const Handle& other) : Handle(other.p_) {}
  Handle(Handle&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~Handle() {
    if (p_) p_->Release();
  }
  Handle& operator=(const Handle& other) {
    if (other.p_) other.p_->AddRef();
    if (p_) p_->Release();
    p_ = other.p_;
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (p_) p_->Release();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Handle& other) const { return p_ == other.p_; }

private:
  T* p_ = nullptr;
};

}  // namespace vexa
