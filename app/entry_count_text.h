#pragma once
// The count label's words: "1 entry", "0 entries", "1000 entries".
// Formatted in place, without memory, so the label can always follow the
// rows (TForm1::UpdateEntryCount).
#include <cstddef>
#include <string_view>

namespace vantrel {

class EntryCountText {
 public:
  // Room for the largest count's digits, " entries" and the NUL.
  static constexpr std::size_t kCapacity = 32;

  explicit EntryCountText(std::size_t count) noexcept;
  std::string_view View() const noexcept { return {text_, length_}; }
  const char* CStr() const noexcept { return text_; }

 private:
  char text_[kCapacity] = {};
  std::size_t length_ = 0;
};

}  // namespace vantrel
