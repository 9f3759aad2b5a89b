/*
 * Formats a count and its noun into a fixed buffer with no allocation. For example, 1000 gives
 * "1000" plus " entries", length 12, followed by a NUL.
 */
#include "app/entry_count_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vantrel {

EntryCountText::EntryCountText(std::size_t count) noexcept {
  static_assert(kCapacity > std::numeric_limits<std::size_t>::digits10 + 1 + sizeof(" entries"));
  char* const end = std::to_chars(text_, text_ + kCapacity, count).ptr;
  const std::string_view words = count == 1 ? " entry" : " entries";
  std::copy(words.begin(), words.end(), end);
  length_ = static_cast<std::size_t>(end - text_) + words.size();
  text_[length_] = '\0';
}

}  // namespace vantrel
