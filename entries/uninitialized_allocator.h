#pragma once
// An allocator whose vectors leave the new elements of a trivial type
// unwritten when they grow by resize: a large vector that is filled right
// afterwards (by two threads, or by a parse) then touches its fresh memory
// once, where zero-filling first would touch every page twice, and on one
// thread.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace vantrel {

template <class T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

}  // namespace vantrel
