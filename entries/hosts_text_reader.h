#pragma once
// Reading hosts text: splitting it into lines and taking the first two words
// of each line. Everything works on views into the text, so reading a large
// file costs no allocation per line.
#include <cstddef>
#include <optional>
#include <string_view>

#include "entries/entry_list.h"

namespace vantrel {

// Cuts text into lines. CR LF, a lone LF and a lone CR each end a line (so
// LF CR is two breaks); the text ends at its end or at its first NUL byte.
class HostsLines {
 public:
  explicit HostsLines(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}

  // False once the text is used up; `line` never holds CR, LF or NUL.
  bool Next(std::string_view& line) {
    if (next_ == end_ || *next_ == '\0') return false;
    const char* stop = next_;
    while (stop != end_ && !EndsLine(*stop)) ++stop;
    line = std::string_view(next_, static_cast<std::size_t>(stop - next_));
    if (stop != end_ && *stop == '\r') ++stop;
    if (stop != end_ && *stop == '\n') ++stop;
    next_ = stop;
    return true;
  }

 private:
  static bool EndsLine(char c) {
    // Nearly every byte is above CR, so one compare settles most of them.
    return static_cast<unsigned char>(c) <= '\r' && (c == '\r' || c == '\n' || c == '\0');
  }

  const char* next_;
  const char* end_;
};

// The two words a line yields, as views into the line.
struct HostsEntryView {
  std::string_view targetIP;
  std::string_view sourceDomain;
  bool operator==(const HostsEntryView&) const = default;
};

// The entry of one line, or nothing for an empty line, a comment ("#" as
// the first byte) or a line with fewer than two words. Only blank and tab
// separate words.
std::optional<HostsEntryView> ParseHostsLine(std::string_view line);

// Appends every entry of `text` to the list, in text order. The caller
// brackets the change.
void AppendHostsText(std::string_view text, EntryList& list);

}  // namespace vantrel
