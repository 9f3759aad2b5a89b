#include "entries/hosts_text_reader.h"

#include <algorithm>

namespace vantrel {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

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
    HostsLines lines(window);
    std::string_view line;
    while (lines.Next(line)) {
      if (const auto entry = ParseHostsLine(line)) {
        ++rows;
        textBytes += entry->targetIP.size() + entry->sourceDomain.size();
      }
    }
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
  const std::size_t size = line.size();

  std::size_t ipEnd = 0;
  while (ipEnd < size && !IsSeparator(line[ipEnd])) ++ipEnd;
  if (ipEnd == size) return std::nullopt;  // one word only

  std::size_t domainStart = ipEnd;
  while (domainStart < size && IsSeparator(line[domainStart])) ++domainStart;
  std::size_t domainEnd = domainStart;
  while (domainEnd < size && !IsSeparator(line[domainEnd])) ++domainEnd;
  if (domainEnd == domainStart) return std::nullopt;

  return HostsEntryView{line.substr(0, ipEnd), line.substr(domainStart, domainEnd - domainStart)};
}

void AppendHostsText(std::string_view text, EntryList& list) {
  const EntryEstimate estimate = EstimateEntries(text);
  list.Reserve(estimate.rows, estimate.textBytes);

  HostsLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (const auto entry = ParseHostsLine(line)) list.Append(entry->targetIP, entry->sourceDomain);
  }
}

}  // namespace vantrel
