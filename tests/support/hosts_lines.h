#pragma once
// Cuts hosts text into lines, for tests that hold each line to the line rule
// on its own (ParseHostsLine). The program's readers never cut lines out:
// they walk the whole text (ForEachHostsEntry).
#include <cstddef>
#include <string_view>

#include "entries/hosts_line_rule.h"

namespace vantrel::testing {

// CR LF, a lone LF and a lone CR each end a line (so LF CR is two breaks);
// the text ends at its end or at its first NUL byte.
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

}  // namespace vantrel::testing
