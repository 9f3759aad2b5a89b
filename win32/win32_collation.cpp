/*
 * Compares texts and makes sort keys in the user's locale, ignoring case. The constructor decides
 * once whether the ANSI code page maps each byte to one UTF-16 unit and, if so, fills a 256-entry
 * table. Compare and SortKey then widen through that table into Wide and call the W functions;
 * otherwise they pass the bytes to the A functions. Any failure in the constructor leaves the A
 * path in use.
 */
#include "win32/win32_collation.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "win32/text_length.h"

namespace vantrel::win32 {
namespace {

constexpr DWORD kCompareFlags = NORM_IGNORECASE;
constexpr DWORD kSortKeyFlags = LCMAP_SORTKEY | NORM_IGNORECASE;

int LengthOf(std::string_view text) { return CheckedLength(text.size(), "Text too long to compare"); }

// The text in UTF-16, on the stack when short.
class Wide {
 public:
  Wide(std::string_view text, const std::array<wchar_t, 256>& table) {
    // Up to 256 bytes fill the member array, and longer texts resize the vector: one unit per
    // byte, since each byte maps to exactly one unit.
    wchar_t* out = text.size() <= small_.size() ? small_.data() : (large_.resize(text.size()), large_.data());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = table[static_cast<unsigned char>(text[i])];
    data_ = out;
    length_ = LengthOf(text);
  }
  const wchar_t* data() const { return data_; }
  int length() const { return length_; }

 private:
  std::array<wchar_t, 256> small_;
  std::vector<wchar_t> large_;
  const wchar_t* data_ = nullptr;
  int length_ = 0;
};

std::size_t CheckedSortKeyLength(int length) {
  if (length <= 0) throw std::runtime_error("No sort key for a text");
  return static_cast<std::size_t>(length);
}

}  // namespace

Win32Collation::Win32Collation() {
  UINT codePage = 0;
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<char*>(&codePage), sizeof(codePage)) == 0) {
    return;
  }
  CPINFO info{};
  // A code page with multi-byte characters cannot be widened byte by byte, so the A path stays.
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1) return;
  for (int byte = 0; byte < 256; ++byte) {
    const char single = static_cast<char>(byte);
    if (MultiByteToWideChar(codePage, 0, &single, 1, &wide_[byte], 1) != 1) return;
  }
  oneByteCodePage_ = true;
}

int Win32Collation::Compare(std::string_view a, std::string_view b) const {
  int result = 0;
  if (oneByteCodePage_) {
    const Wide wideA(a, wide_), wideB(b, wide_);
    result = CompareStringW(LOCALE_USER_DEFAULT, kCompareFlags, wideA.data(), wideA.length(),
                            wideB.data(), wideB.length());
  } else {
    result = CompareStringA(LOCALE_USER_DEFAULT, kCompareFlags, a.data(), LengthOf(a), b.data(),
                            LengthOf(b));
  }
  if (result == 0) throw std::runtime_error("The texts could not be compared");
  // CompareString returns 1, 2 or 3 for less, equal or greater, so subtracting CSTR_EQUAL gives
  // -1, 0 or 1; zero means the call failed.
  return result - CSTR_EQUAL;
}

std::size_t Win32Collation::SortKey(std::string_view text, unsigned char* out,
                                    std::size_t capacity) const {
  // With LCMAP_SORTKEY both forms count the output in bytes.
  const int room = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
  if (oneByteCodePage_) {
    const Wide wide(text, wide_);
    if (room > 0) {
      const int written = LCMapStringW(LOCALE_USER_DEFAULT, kSortKeyFlags, wide.data(), wide.length(),
                                       reinterpret_cast<wchar_t*>(out), room);
      if (written > 0) return static_cast<std::size_t>(written);
    }
    // A buffer that is too small, or none at all, makes the write fail; this call with no buffer
    // returns the key's full size, so the caller can retry with that much room.
    return CheckedSortKeyLength(
        LCMapStringW(LOCALE_USER_DEFAULT, kSortKeyFlags, wide.data(), wide.length(), nullptr, 0));
  }
  const int length = LengthOf(text);
  if (room > 0) {
    const int written = LCMapStringA(LOCALE_USER_DEFAULT, kSortKeyFlags, text.data(), length,
                                     reinterpret_cast<char*>(out), room);
    if (written > 0) return static_cast<std::size_t>(written);
  }
  return CheckedSortKeyLength(
      LCMapStringA(LOCALE_USER_DEFAULT, kSortKeyFlags, text.data(), length, nullptr, 0));
}

}  // namespace vantrel::win32
