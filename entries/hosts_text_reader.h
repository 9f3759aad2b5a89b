#pragma once
// Reading hosts text: splitting it into lines and taking the first two words
// of each line. Everything works on views into the text, so reading a large
// file costs no allocation per line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "entries/entry_list.h"
#include "entries/hosts_line_rule.h"

namespace vantrel {

// Cuts text into lines. CR LF, a lone LF and a lone CR each end a line (so
// LF CR is two breaks); the text ends at its end or at its first NUL byte.
class HostsLines {
 public:
  explicit HostsLines(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}

  // False once the text is used up; `line` never holds CR, LF or NUL.
  bool Next(std::string_view& line) {
    if (next_ == end_ || *next_ == '\0') return false;
    const char* const stop = HostsLineScan(next_, end_).LineStop(next_);
    line = std::string_view(next_, static_cast<std::size_t>(stop - next_));
    next_ = SkipHostsLineBreak(stop, end_);
    return true;
  }

 private:
  const char* next_;
  const char* end_;
};

// The entry of one line, or nothing for an empty line, a comment ("#" as
// the first byte) or a line with fewer than two words. Only blank and tab
// separate words. The rule is ReadHostsLine's: a CR, LF or NUL in `line`
// would end the line there.
std::optional<HostsEntryView> ParseHostsLine(std::string_view line);

// Append every entry of `text` to the list, in text order; the caller
// brackets the change. AdoptHostsText hands the text to the list, whose rows
// then point into it (a file read in one piece costs no second copy);
// AppendHostsText copies the fields.
void AdoptHostsText(std::string&& text, EntryList& list);
void AppendHostsText(std::string_view text, EntryList& list);

}  // namespace vantrel
