// libFuzzer target for the hosts text reader and writer: any bytes must read
// into well-formed rows, and writing those rows must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/hosts_line_rule.h"
#include "entries/hosts_text_reader.h"
#include "entries/hosts_text_writer.h"
#include "support/hosts_lines.h"
#include "support/hosts_text.h"
#include "support/hosts_text_reference.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsCleanField(std::string_view field) {
  return field.find_first_of(std::string_view(" \t\r\n\0", 5)) == std::string_view::npos;
}

// Every scan the line rule can run over, as the walk gives its entries.
template <class Scan>
std::vector<vantrel::testing::ReferenceEntry> EntriesThrough(std::string_view text) {
  std::vector<vantrel::testing::ReferenceEntry> entries;
  vantrel::ForEachHostsEntry<Scan>(
      text, [&](const vantrel::HostsEntryView& e) { entries.emplace_back(e.targetIP, e.sourceDomain); });
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantrel;
  using vantrel::testing::HostsText;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  vantrel::testing::HostsLines lines(text);
  std::string_view line;
  std::vector<vantrel::testing::ReferenceEntry> parsed;  // line by line
  while (lines.Next(line)) {
    Require(line.find_first_of(std::string_view("\r\n\0", 3)) == line.npos);
    if (const auto entry = ParseHostsLine(line)) parsed.emplace_back(entry->targetIP, entry->sourceDomain);
  }

  EntryList list;
  AdoptHostsText(std::string(text), list);
  EntryList copied;  // the copying reader must see the same rows
  AppendHostsText(text, copied);
  Require(copied.Count() == list.Count());
  const auto reference = vantrel::testing::ReferenceEntries(text);
  Require(reference.size() == list.Count());
  Require(parsed == reference);
  // The portable scan is the other builds' reader and the fallback: held to
  // the reference too, whichever scan this build reads with.
  Require(EntriesThrough<PortableLineScan>(text) == reference);
#if defined(__SSE2__)
  Require(EntriesThrough<Sse2LineScan>(text) == reference);
#endif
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
