#pragma once
// Hooks into the test program's operator new: how many bytes are
// live, and an allocation that fails on purpose, to show what running out of
// memory halfway through an operation leaves behind.
#include <cstddef>

namespace vantrel::testing {

// Bytes allocated with operator new and not yet freed.
std::size_t LiveHeapBytes();

// The allocation after the next `allowed` ones throws std::bad_alloc; the
// failure stays armed until it fires or the probe is destroyed.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t allowed);
  ~FailingAllocation();
  bool Fired() const;
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// While it lives, every allocation of more than `largest` bytes throws
// std::bad_alloc, as a heap without that much room would.
class AllocationCeiling {
 public:
  explicit AllocationCeiling(std::size_t largest);
  ~AllocationCeiling();
  AllocationCeiling(const AllocationCeiling&) = delete;
  AllocationCeiling& operator=(const AllocationCeiling&) = delete;
};

}  // namespace vantrel::testing
