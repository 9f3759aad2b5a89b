#pragma once
// Runs work over rows [0, count) in two parts on two threads that start and
// end inside the call; nothing runs on after it returns. An error on either
// thread is raised again here. When a second thread is not worth it or
// cannot start, the calling thread does both parts, one after the other, so
// that a part's work never has to stand in for the other's.
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

#include "platform/collation.h"

namespace vantrel {

// Below this many rows a second thread costs more than it saves.
constexpr std::size_t kRowsWorthASecondThread = 20000;

inline bool WorthASecondThread(std::size_t count) {
  return count >= kRowsWorthASecondThread && std::thread::hardware_concurrency() >= 2;
}

// work(part, begin, end): the first part (0), rows [0, split), on the calling
// thread, and the second (1), rows [split, count), on a second thread.
template <class Work>
void SplitInTwoParts(std::size_t count, std::size_t split, Work&& work) {
  std::exception_ptr secondError;
  std::optional<std::thread> second;
  if (WorthASecondThread(count)) {
    try {
      second.emplace([&] {
        try {
          work(1, split, count);
        } catch (...) {
          secondError = std::current_exception();
        }
      });
    } catch (...) {
      // No thread (out of memory, or the system's limit): slower, not failed.
    }
  }
  if (!second) {
    work(0, std::size_t{0}, split);
    work(1, split, count);
    return;
  }
  std::exception_ptr firstError;
  try {
    work(0, std::size_t{0}, split);
  } catch (...) {
    firstError = std::current_exception();
  }
  second->join();
  if (firstError) std::rethrow_exception(firstError);
  if (secondError) std::rethrow_exception(secondError);
}

// work(half, begin, end) with half 0 or 1: the first half on the calling
// thread, the second on a second thread.
template <class Work>
void SplitInTwoHalves(std::size_t count, Work&& work) {
  SplitInTwoParts(count, count / 2, work);
}

// work(part, collation, begin, end): the same as SplitInTwoParts, the second
// part with a clone of the collation (one collation must not serve two
// threads at once); when no clone can be made, both parts use the one
// collation on this thread.
template <class Work>
void RunInTwoParts(std::size_t count, std::size_t split, const Collation& collation, Work&& work) {
  std::unique_ptr<Collation> clone;
  if (WorthASecondThread(count)) {
    try {
      clone = collation.Clone();
    } catch (...) {
    }
  }
  if (!clone) {
    work(0, collation, std::size_t{0}, split);
    work(1, collation, split, count);
    return;
  }
  SplitInTwoParts(count, split, [&](int part, std::size_t begin, std::size_t end) {
    work(part, part == 0 ? collation : *clone, begin, end);
  });
}

template <class Work>
void RunInTwoHalves(std::size_t count, const Collation& collation, Work&& work) {
  RunInTwoParts(count, count / 2, collation, work);
}

}  // namespace vantrel
