#pragma once
// The reading rules one byte at a time, as plainly as they can be put, to
// hold the product's readers to (the native tests and the fuzz target). It
// shares no code with them on purpose.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::testing {

using ReferenceEntry = std::pair<std::string_view, std::string_view>;

inline std::vector<ReferenceEntry> ReferenceEntries(std::string_view text) {
  std::vector<ReferenceEntry> entries;
  const auto isSeparator = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t at = 0;
  while (at < text.size() && text[at] != '\0') {
    std::size_t stop = at;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n' && text[stop] != '\0') ++stop;
    const std::string_view line = text.substr(at, stop - at);
    if (!line.empty() && line[0] != '#') {
      std::size_t ipEnd = 0;
      while (ipEnd < line.size() && !isSeparator(line[ipEnd])) ++ipEnd;
      std::size_t from = ipEnd;
      while (from < line.size() && isSeparator(line[from])) ++from;
      std::size_t to = from;
      while (to < line.size() && !isSeparator(line[to])) ++to;
      if (ipEnd < line.size() && to > from) entries.emplace_back(line.substr(0, ipEnd), line.substr(from, to - from));
    }
    at = stop;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return entries;
}

}  // namespace vantrel::testing
