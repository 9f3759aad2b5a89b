#pragma once
// The user's locale collation, letter case ignored: CompareStringA and
// LCMapStringA sort keys with NORM_IGNORECASE.
//
// Both A functions turn their text into UTF-16 through the locale's ANSI code
// page and go on as their W forms. For the usual one-byte code pages this
// class does that conversion itself, from a table made once, and calls the W
// forms: the same answers, without two heap blocks per call, which made a
// million neighbour comparisons on two threads several times slower.
#include <array>
#include <string>

#include "platform/collation.h"

namespace vantrel::win32 {

class Win32Collation : public Collation {
 public:
  Win32Collation();
  int Compare(std::string_view a, std::string_view b) const override;
  std::size_t SortKey(std::string_view text, unsigned char* out,
                      std::size_t capacity) const override;
  std::unique_ptr<Collation> Clone() const override { return std::make_unique<Win32Collation>(*this); }

 private:
  bool oneByteCodePage_ = false;
  std::array<wchar_t, 256> wide_{};  // each byte's UTF-16 unit, when oneByteCodePage_
};

}  // namespace vantrel::win32
