#include "entries/hosts_text_reader.h"

#include <cstdint>

namespace vantrel {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

template <class Sink>
void ForEachEntry(std::string_view text, Sink sink) {
  HostsLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (const auto entry = ParseHostsLine(line)) sink(*entry);
  }
}

struct EntryTally {
  std::size_t rows = 0;
  std::size_t textBytes = 0;
};

// A first pass that counts what the text holds, so the list makes its room
// once instead of growing step by step.
EntryTally CountEntries(std::string_view text) {
  EntryTally tally;
  ForEachEntry(text, [&](const HostsEntryView& e) {
    ++tally.rows;
    tally.textBytes += e.targetIP.size() + e.sourceDomain.size();
  });
  return tally;
}

}  // namespace

std::optional<HostsEntryView> ParseHostsLine(std::string_view line) {
  if (line.empty() || line.front() == '#') return std::nullopt;
  const char* const begin = line.data();
  const char* const end = begin + line.size();

  const char* const ipEnd = byte_scan::FindSeparator(begin, end);
  if (ipEnd == end) return std::nullopt;  // one word only

  const char* domainStart = ipEnd;
  while (domainStart != end && IsSeparator(*domainStart)) ++domainStart;
  const char* const domainEnd = byte_scan::FindSeparator(domainStart, end);
  if (domainEnd == domainStart) return std::nullopt;

  return HostsEntryView{
      std::string_view(begin, static_cast<std::size_t>(ipEnd - begin)),
      std::string_view(domainStart, static_cast<std::size_t>(domainEnd - domainStart))};
}

void AdoptHostsText(std::string&& text, EntryList& list) {
  // Nothing after the first NUL is read: neither counted nor kept.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    text.resize(nul);
    if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit();  // let the tail go
  }
  // Rows address their text with 32-bit offsets; a larger text is copied.
  if (text.size() >= UINT32_MAX) return AppendHostsText(text, list);
  const EntryTally tally = CountEntries(text);
  if (tally.rows == 0) return;  // the list would keep a text no row uses
  list.Reserve(tally.rows, 0);
  const std::string_view kept = list.AdoptText(std::move(text));
  ForEachEntry(kept, [&](const HostsEntryView& e) { list.AppendAdopted(e.targetIP, e.sourceDomain); });
}

void AppendHostsText(std::string_view text, EntryList& list) {
  text = text.substr(0, text.find('\0'));  // the text ends at its first NUL
  const EntryTally tally = CountEntries(text);
  list.Reserve(tally.rows, tally.textBytes);
  ForEachEntry(text, [&](const HostsEntryView& e) { list.Append(e.targetIP, e.sourceDomain); });
}

}  // namespace vantrel
