// Replaces the global operator new and delete of a test program:
// each block carries its size in a header, so live bytes can be counted.
#include "support/allocation_probe.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A header of the strictest fundamental alignment keeps the pointer after it as aligned as
// malloc's, and lets Free find the stored size by stepping back.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr long long kDisarmed = -1;

std::atomic<std::size_t> liveBytes{0};
// Allocations still allowed before one fails; kDisarmed means no failure is pending.
std::atomic<long long> allowedBeforeFailure{kDisarmed};
std::atomic<bool> fired{false};
std::atomic<std::size_t> largestAllowed{SIZE_MAX};

// Counts down atomically: with 2 allowed, calls see 2, 1 and 0, so the third fails and disarms the
// counter; a lost compare_exchange_weak reloads `allowed` and retries.
bool ShouldFail() {
  long long allowed = allowedBeforeFailure.load();
  while (allowed != kDisarmed) {
    const long long next = allowed == 0 ? kDisarmed : allowed - 1;
    if (allowedBeforeFailure.compare_exchange_weak(allowed, next)) {
      if (allowed != 0) return false;
      fired = true;
      return true;
    }
  }
  return false;
}

void* Allocate(std::size_t size) {
  // The ceiling is checked first, so an oversized request fails without using up the countdown.
  if (size > largestAllowed.load() || ShouldFail()) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  // Only the requested size is counted, not the header, so LiveHeapBytes matches what callers
  // asked for.
  liveBytes += size;
  return block + kHeader;
}

void Free(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

// The nothrow forms turn both a planned failure and a malloc failure into a null result.
void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// Every replaceable form that the standard library may pair with another
// one (std::stable_sort's buffer comes from the nothrow form, and goes back
// through the plain delete).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Free(pointer); }

namespace vantrel::testing {

std::size_t LiveHeapBytes() { return liveBytes.load(); }

// Clears fired before arming, so Fired reports only this probe's failure.
FailingAllocation::FailingAllocation(std::size_t allowed) {
  fired = false;
  allowedBeforeFailure = static_cast<long long>(allowed);
}
// Disarms whether or not the failure fired, so later allocations succeed again.
FailingAllocation::~FailingAllocation() { allowedBeforeFailure = kDisarmed; }
bool FailingAllocation::Fired() const { return fired.load(); }

AllocationCeiling::AllocationCeiling(std::size_t largest) { largestAllowed = largest; }
AllocationCeiling::~AllocationCeiling() { largestAllowed = SIZE_MAX; }

}  // namespace vantrel::testing
