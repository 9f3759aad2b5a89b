#include "entries/hosts_text_reader.h"

#include <algorithm>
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

bool HasEntry(std::string_view text) {
  HostsLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (ParseHostsLine(line)) return true;
  }
  return false;
}

struct EntryEstimate {
  std::size_t rows = 0;
  std::size_t textBytes = 0;
};

// Counts entries in a few windows spread over the text and scales them up,
// so the list can reserve its room once instead of growing step by step.
// A slight overestimate only reserves address space that is never touched.
EntryEstimate EstimateEntries(std::string_view text) {
  constexpr std::size_t kWindows = 4;
  constexpr std::size_t kWindowBytes = 16 * 1024;
  if (text.size() <= kWindows * kWindowBytes) return {};  // small: growing is cheap

  std::size_t rows = 0, textBytes = 0, sampled = 0;
  for (std::size_t w = 0; w < kWindows; ++w) {
    std::string_view window = text.substr(w * (text.size() / kWindows), kWindowBytes);
    if (w != 0) {  // start at a line's beginning, not in the middle of one
      const std::size_t lineEnd = window.find_first_of("\r\n");
      if (lineEnd == std::string_view::npos) continue;
      window.remove_prefix(lineEnd + 1);
    }
    sampled += window.size();
    ForEachEntry(window, [&](const HostsEntryView& e) {
      ++rows;
      textBytes += e.targetIP.size() + e.sourceDomain.size();
    });
  }
  if (sampled == 0) return {};
  const double scale = static_cast<double>(text.size()) / static_cast<double>(sampled) * 1.125;
  EntryEstimate estimate;
  estimate.rows = std::min(static_cast<std::size_t>(static_cast<double>(rows) * scale) + 1024,
                           text.size() / 2 + 1);
  estimate.textBytes = std::min(static_cast<std::size_t>(static_cast<double>(textBytes) * scale),
                                text.size());
  return estimate;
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
  if (!HasEntry(text)) return;  // the list would keep a text no row uses
  list.Reserve(EstimateEntries(text).rows, 0);
  const std::string_view kept = list.AdoptText(std::move(text));
  ForEachEntry(kept, [&](const HostsEntryView& e) { list.AppendAdopted(e.targetIP, e.sourceDomain); });
}

void AppendHostsText(std::string_view text, EntryList& list) {
  text = text.substr(0, text.find('\0'));  // the text ends at its first NUL
  const EntryEstimate estimate = EstimateEntries(text);
  list.Reserve(estimate.rows, estimate.textBytes);
  ForEachEntry(text, [&](const HostsEntryView& e) { list.Append(e.targetIP, e.sourceDomain); });
}

}  // namespace vantrel
