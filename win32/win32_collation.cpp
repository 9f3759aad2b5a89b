#include "win32/win32_collation.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace vantrel::win32 {
namespace {

int LengthOf(std::string_view text) {
  if (text.size() > INT_MAX) throw std::length_error("Text too long to compare");
  return static_cast<int>(text.size());
}

}  // namespace

int Win32Collation::Compare(std::string_view a, std::string_view b) const {
  const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), LengthOf(a),
                                    b.data(), LengthOf(b));
  if (result == 0) throw std::runtime_error("The texts could not be compared");
  return result - CSTR_EQUAL;
}

std::size_t Win32Collation::SortKey(std::string_view text, unsigned char* out,
                                    std::size_t capacity) const {
  const int length = LengthOf(text);
  const int room = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
  if (room > 0) {
    const int written = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE,
                                     text.data(), length, reinterpret_cast<char*>(out), room);
    if (written > 0) return static_cast<std::size_t>(written);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      throw std::runtime_error("No sort key for a text");
  }
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE,
                                  text.data(), length, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("No sort key for a text");
  return static_cast<std::size_t>(needed);
}

}  // namespace vantrel::win32
