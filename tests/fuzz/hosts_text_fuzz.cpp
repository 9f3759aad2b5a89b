// libFuzzer target for the hosts text reader and writer: any bytes must read
// into well-formed rows, and writing those rows must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/hosts_text_reader.h"
#include "entries/hosts_text_writer.h"
#include "support/hosts_text.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsCleanField(std::string_view field) {
  return field.find_first_of(std::string_view(" \t\r\n\0", 5)) == std::string_view::npos;
}

// The reading rules one byte at a time, as plainly as they can be put, to
// hold the word-at-a-time reader to.
std::vector<std::pair<std::string_view, std::string_view>> ReferenceEntries(std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  using vantrel::testing::HostsText;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  HostsLines lines(text);
  std::string_view line;
  while (lines.Next(line)) Require(line.find_first_of(std::string_view("\r\n\0", 3)) == line.npos);

  EntryList list;
  AdoptHostsText(std::string(text), list);
  EntryList copied;  // the copying reader must see the same rows
  AppendHostsText(text, copied);
  Require(copied.Count() == list.Count());
  const auto reference = ReferenceEntries(text);
  Require(reference.size() == list.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    Require(!list.SourceDomain(i).empty());
    Require(IsCleanField(list.TargetIP(i)) && IsCleanField(list.SourceDomain(i)));
    Require(list.TargetIP(i).empty() || list.TargetIP(i).front() != '#');
    Require(copied.TargetIP(i) == list.TargetIP(i) && copied.SourceDomain(i) == list.SourceDomain(i));
    Require(reference[i].first == list.TargetIP(i) && reference[i].second == list.SourceDomain(i));
  }

  const std::string written = HostsText(list);
  EntryList again;
  AppendHostsText(written, again);
  Require(again.Count() == list.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    Require(again.TargetIP(i) == list.TargetIP(i));
    Require(again.SourceDomain(i) == list.SourceDomain(i));
  }
  Require(HostsText(again) == written);
  return 0;
}
