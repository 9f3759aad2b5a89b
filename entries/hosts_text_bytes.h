#pragma once
// The bytes hosts text gives a meaning to, stated once. The line rule
// (entries/hosts_line_rule.h), its fast scans (entries/hosts_line_scan.h,
// built from entries/byte_scan.h) and the writer take them from here; a
// test holds every scan to these sets over all 256 byte values.
#include <array>
#include <cstddef>

#include "entries/byte_scan.h"

namespace vantrel::hosts_text {

// Separate the words of a line; a run of them is one separator.
inline constexpr char kWordSeparators[] = {' ', '\t'};

// A line break is CR LF, a lone LF or a lone CR (so LF CR is two); the
// writer ends every line with CR LF.
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr char kLineBreak[] = {kCarriageReturn, kLineFeed};

// Nothing after the first NUL is read.
inline constexpr char kTextEnd = '\0';

// As the first byte of a line: the line is a comment.
inline constexpr char kCommentMark = '#';

// Where a line stops: a byte of a line break or the end of the text.
inline constexpr char kLineStops[] = {kCarriageReturn, kLineFeed, kTextEnd};

// Where a word stops: a separator or where the line stops.
inline constexpr auto kWordStops = [] {
  std::array<char, std::size(kWordSeparators) + std::size(kLineStops)> stops{};
  std::size_t i = 0;
  for (const char c : kWordSeparators) stops[i++] = c;
  for (const char c : kLineStops) stops[i++] = c;
  return stops;
}();

// The one separator the writer puts between a row's two words.
inline constexpr char kWrittenSeparator = ' ';

constexpr bool IsWordSeparator(char c) { return byte_scan::IsAnyOf<kWordSeparators>(c); }
constexpr bool IsLineStop(char c) { return byte_scan::IsAnyOf<kLineStops>(c); }
constexpr bool IsWordStop(char c) { return byte_scan::IsAnyOf<kWordStops>(c); }

static_assert(IsWordSeparator(kWrittenSeparator), "the writer must separate as the reader does");

}  // namespace vantrel::hosts_text
