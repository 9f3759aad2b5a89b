#pragma once
// The user's locale collation, letter case ignored: CompareStringA and
// LCMapStringA sort keys with NORM_IGNORECASE.
#include "platform/collation.h"

namespace vantrel::win32 {

class Win32Collation : public Collation {
 public:
  int Compare(std::string_view a, std::string_view b) const override;
  std::size_t SortKey(std::string_view text, unsigned char* out,
                      std::size_t capacity) const override;
  // Both functions only read shared locale tables.
  bool ThreadSafe() const override { return true; }
};

}  // namespace vantrel::win32
