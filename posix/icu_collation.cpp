/*
 * Compares and keys 8-bit text through one ICU collator at secondary strength. The locale is
 * chosen so that C or POSIX processes get the root collation. A comparison first tries a fast path
 * on pure ASCII, passing the raw bytes as UTF-8. Otherwise it widens both texts from Windows-1252
 * into UTF-16 buffers, which stay on the stack when short, and sort keys always use that UTF-16
 * form. Each object owns its collator and closes it, and Clone gives a thread a collator of its
 * own.
 */
#include "posix/icu_collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Windows-1252 bytes 0x80-0x9F; the five unassigned ones keep their C1 code.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up keep their value as the code point; only 0x80-0x9F are looked
// up in the table.
char16_t FromWindows1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

// The text as UTF-16, on the stack when short.
class Utf16 {
 public:
  explicit Utf16(std::string_view text) {
    if (text.size() > INT32_MAX) throw std::length_error("Text too long to compare");
    // Up to 256 bytes fill the inline array; longer text sizes the vector, and data_ then points
    // at whichever storage was filled.
    UChar* out = text.size() <= small_.size() ? small_.data() : (large_.resize(text.size()), large_.data());
    for (std::size_t i = 0; i < text.size(); ++i)
      out[i] = static_cast<UChar>(FromWindows1252(static_cast<unsigned char>(text[i])));
    data_ = out;
    length_ = static_cast<int32_t>(text.size());
  }
  const UChar* data() const { return data_; }
  int32_t length() const { return length_; }

 private:
  std::array<UChar, 256> small_;
  std::vector<UChar> large_;
  const UChar* data_ = nullptr;
  int32_t length_ = 0;
};

// ORs all bytes together, so one byte with its high bit set lifts the result to 0x80 or more;
// empty text counts as ASCII.
bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// The POSIX locale's collation orders capitals apart from small letters;
// a process started under C or POSIX gets the root collation instead.
std::string CollationLocale(const char* requested) {
  const std::string locale = requested != nullptr ? requested : uloc_getDefault();
  // Matches en_US_POSIX by prefix, so variants such as en_US_POSIX@x match too; the empty name
  // then makes ucol_open give the root collation.
  if (locale.rfind("en_US_POSIX", 0) == 0 || locale == "c" || locale == "C") return "";
  return locale;
}

}  // namespace

IcuCollation::IcuCollation(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(CollationLocale(locale).c_str(), &status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  ucol_setStrength(collator_, UCOL_SECONDARY);
}

IcuCollation::~IcuCollation() { ucol_close(collator_); }

std::unique_ptr<Collation> IcuCollation::Clone() const {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* copy = ucol_clone(collator_, &status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  return std::unique_ptr<Collation>(new IcuCollation(copy));
}

int IcuCollation::Compare(std::string_view a, std::string_view b) const {
  // ASCII reads the same in Windows-1252 and UTF-8: no conversion needed.
  if (IsAscii(a) && IsAscii(b) && a.size() <= INT32_MAX && b.size() <= INT32_MAX) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    // A failed UTF-8 comparison does not return an error but falls through to the UTF-16 path.
    if (U_SUCCESS(status)) return result;
  }
  const Utf16 wideA(a), wideB(b);
  return ucol_strcoll(collator_, wideA.data(), wideA.length(), wideB.data(), wideB.length());
}

std::size_t IcuCollation::SortKey(std::string_view text, unsigned char* out,
                                  std::size_t capacity) const {
  const Utf16 wide(text);
  // Capacities above INT32_MAX are clamped. The returned length can exceed capacity, which the
  // caller has to check, and a length of zero or less throws.
  const int32_t room = static_cast<int32_t>(std::min<std::size_t>(capacity, INT32_MAX));
  const int32_t length = ucol_getSortKey(collator_, wide.data(), wide.length(), out, room);
  if (length <= 0) throw std::runtime_error("No sort key");
  return static_cast<std::size_t>(length);
}

}  // namespace vantrel
