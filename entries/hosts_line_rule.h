#pragma once
// The hosts line rule, stated once: what a line of hosts text yields, and how
// a text is walked line by line; the bytes it names are those of
// entries/hosts_text_bytes.h. The readers (entries/hosts_text_reader.h) run
// ForEachHostsEntry over the whole text, which takes ReadHostsLine line by
// line; ParseHostsLine is the same step for one line already cut out. The
// scan (entries/hosts_line_scan.h) only finds bytes.
#include <cstddef>
#include <optional>
#include <string_view>

#include "entries/hosts_line_scan.h"

namespace vantrel {

// The two words a line yields, as views into the line.
struct HostsEntryView {
  std::string_view targetIP;
  std::string_view sourceDomain;
  bool operator==(const HostsEntryView&) const = default;
};

// Reads the line that starts at `at`: moves `at` to where the line stops
// (its CR, LF or NUL, or `end`) and returns whether it holds an entry, which
// goes to `entry`. The entry is the line's first two words, the first taken
// from the line's very first byte on (so it is empty when the line starts
// with a separator); only blank and tab separate words. An empty line, a
// comment ("#" as the first byte) and a line of fewer than two words yield
// nothing.
template <class Scan = HostsLineScan>
[[gnu::always_inline]] inline bool ReadHostsLine(const char*& at, const char* end, HostsEntryView& entry) {
  const char* const start = at;
  const Scan scan(start, end);
  const char* const ipEnd = scan.WordStop(start);
  const char* stop = ipEnd;
  bool found = false;
  if (ipEnd != end && hosts_text::IsWordSeparator(*ipEnd) && *start != hosts_text::kCommentMark) {
    const char* const domainStart = scan.WordStart(ipEnd);
    stop = scan.WordStop(domainStart);
    if (stop != domainStart) {
      entry = {std::string_view(start, static_cast<std::size_t>(ipEnd - start)),
               std::string_view(domainStart, static_cast<std::size_t>(stop - domainStart))};
      found = true;
    }
  }
  at = scan.LineStop(stop);  // past the rest of the line, if a separator ended the last word
  return found;
}

// The entry of one line on its own, or nothing for an empty line, a comment
// or a line with fewer than two words: ReadHostsLine's rule, so a CR, LF or
// NUL in `line` would end the line there. The readers never cut a text into
// lines; this is for a caller that holds a single line.
inline std::optional<HostsEntryView> ParseHostsLine(std::string_view line) {
  const char* at = line.data();
  HostsEntryView entry;
  if (ReadHostsLine(at, line.data() + line.size(), entry)) return entry;
  return std::nullopt;
}

// Past a line's break: the bytes of kLineBreak in their order, each of them
// also alone (so CR LF, a lone LF and a lone CR are one break each, and LF
// CR is two).
inline const char* SkipHostsLineBreak(const char* at, const char* end) {
  for (const char c : hosts_text::kLineBreak)
    if (at != end && *at == c) ++at;
  return at;
}

// Calls sink(entry) for every entry of `text` in text order. The text ends at
// its end or at its first NUL.
template <class Scan = HostsLineScan, class Sink>
void ForEachHostsEntry(std::string_view text, Sink&& sink) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && *at != hosts_text::kTextEnd) {
    HostsEntryView entry;
    if (ReadHostsLine<Scan>(at, end, entry)) sink(entry);
    at = SkipHostsLineBreak(at, end);
  }
}

}  // namespace vantrel
