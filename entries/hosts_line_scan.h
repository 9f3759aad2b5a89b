#pragma once
// The searches the hosts line rule (entries/hosts_line_rule.h) makes within
// one line: where a word stops (a separator, where the line stops, or the
// text's end), where the next word starts, where the line stops (a byte of a
// line break, the NUL that ends the text, or the text's end); the bytes are
// those of entries/hosts_text_bytes.h. A scan is made at a line's start and
// asked only about that line.
//
// Two of them give the same answers: the portable one, eight bytes a step,
// and on x86_64 one that sorts the line's first 64 bytes with SSE2 in one
// go, so that a usual line's searches are a few bit operations. The build
// reads with HostsLineScan; tests run the rule over both.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "entries/byte_scan.h"
#include "entries/hosts_text_bytes.h"

namespace vantrel {

inline const char* SkipHostsSeparators(const char* from, const char* end) {
  while (from != end && hosts_text::IsWordSeparator(*from)) ++from;
  return from;
}

class PortableLineScan {
 public:
  PortableLineScan(const char* /*lineStart*/, const char* end) : end_(end) {}

  const char* WordStop(const char* from) const {
    return byte_scan::FindFirstOf<hosts_text::kWordStops>(from, end_);
  }
  const char* LineStop(const char* from) const {
    // Most lines end with their second word: no search then.
    if (from == end_ || hosts_text::IsLineStop(*from)) return from;
    return byte_scan::FindFirstOf<hosts_text::kLineStops>(from, end_);
  }
  const char* WordStart(const char* from) const { return SkipHostsSeparators(from, end_); }

 private:
  const char* end_;
};

#if defined(__SSE2__)
class Sse2LineScan {
 public:
  // A line nearer the end than 64 bytes is sorted from a copy padded with
  // NULs: the NUL that ends the text stops words and lines as the text's end
  // does, so the bits past the end answer as the end would.
  Sse2LineScan(const char* lineStart, const char* end) : base_(lineStart), end_(end) {
    if (end - lineStart >= static_cast<std::ptrdiff_t>(kWindow))
      Sort(lineStart);
    else
      SortPadded(lineStart, static_cast<std::size_t>(end - lineStart));
  }

  const char* WordStop(const char* from) const {
    return Find(from, separators_ | lineStops_, byte_scan::sse2::FindFirstOf<hosts_text::kWordStops>);
  }
  const char* LineStop(const char* from) const {
    return Find(from, lineStops_, byte_scan::sse2::FindFirstOf<hosts_text::kLineStops>);
  }
  const char* WordStart(const char* from) const {
    return Find(from, ~separators_, SkipHostsSeparators);
  }

 private:
  static constexpr std::size_t kWindow = 64;
  static_assert(hosts_text::kTextEnd == '\0' && hosts_text::IsLineStop(hosts_text::kTextEnd));

  void Sort(const char* bytes) {
    for (std::size_t i = 0; i < kWindow; i += 16) {
      separators_ |= std::uint64_t{byte_scan::sse2::BitsOf<hosts_text::kWordSeparators>(bytes + i)} << i;
      lineStops_ |= std::uint64_t{byte_scan::sse2::BitsOf<hosts_text::kLineStops>(bytes + i)} << i;
    }
  }

  // Out of the way of the usual line, which has 64 bytes of text after it.
  [[gnu::noinline]] void SortPadded(const char* lineStart, std::size_t left) {
    char padded[kWindow] = {};  // kTextEnd
    if (left > 0) std::memcpy(padded, lineStart, left);
    Sort(padded);
  }

  // The first byte at or after `from` whose bit is set in `bits`; past the
  // window, `scan` searches on.
  template <class Scan>
  const char* Find(const char* from, std::uint64_t bits, Scan scan) const {
    const std::size_t offset = static_cast<std::size_t>(from - base_);
    if (offset < kWindow) {
      if (const std::uint64_t ahead = bits >> offset) return from + std::countr_zero(ahead);
      from = base_ + kWindow;  // none in the window, which the text fills
    }
    return scan(from, end_);
  }

  const char* base_;
  const char* end_;
  std::uint64_t separators_ = 0;
  std::uint64_t lineStops_ = 0;
};

using HostsLineScan = Sse2LineScan;
#else
using HostsLineScan = PortableLineScan;
#endif

}  // namespace vantrel
