#pragma once
// Windows' text calls take a length as an int: a longer text is refused here
// instead of reaching them cut short.
#include <climits>
#include <cstddef>
#include <stdexcept>

namespace vantrel::win32 {

inline int CheckedLength(std::size_t size, const char* tooLong = "Text too long") {
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error(tooLong);
  return static_cast<int>(size);
}

}  // namespace vantrel::win32
