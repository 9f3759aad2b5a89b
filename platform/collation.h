#pragma once
// Collation seam: the user's locale ordering of 8-bit text, letter case
// ignored. Duplicate removal is the one place that ignores case.
#include <cstddef>
#include <memory>
#include <string_view>

namespace vantrel {

class Collation {
 public:
  virtual ~Collation() = default;
  // Negative, zero or positive as a orders before, equal to or after b.
  virtual int Compare(std::string_view a, std::string_view b) const = 0;
  // Writes the sort key of text to out and returns its length in bytes. Keys
  // compared byte by byte (shorter first on a common prefix) order the texts
  // as Compare does. When capacity is too small, nothing useful is written and
  // the length needed is returned, which is then larger than capacity.
  virtual std::size_t SortKey(std::string_view text, unsigned char* out,
                              std::size_t capacity) const = 0;
  // A collation that orders the same, for use on another thread.
  virtual std::unique_ptr<Collation> Clone() const = 0;
};

}  // namespace vantrel
