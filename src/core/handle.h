// Handle: reference-counted pointer to a shared object derived from
// RefCounted. Copying a handle raises the count; the last handle deletes.
#pragma once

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
  void AddRef() { ++refCount_; }
  void Release() {
    if (--refCount_ != 0) return;
    T* self = static_cast<T*>(this);
    if constexpr (requires { T::destroy(self); })
      T::destroy(self);
    else
      delete self;
  }
  int32_t RefCount() const { return refCount_; }

protected:
  RefCounted() = default;
  ~RefCounted() = default;

private:
  int32_t refCount_ = 0;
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
