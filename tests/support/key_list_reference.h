#pragma once
// The key list built the plain way, with nothing but the collation's
// comparison: each key goes in at the place a binary search finds, and a key
// equal to one already there is dropped. Duplicate removal must give the same
// rows in the same order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "entries/duplicate_removal.h"

namespace vantrel::testing {

inline std::vector<std::uint32_t> ReferenceFirstRows(const EntryList& entries,
                                                     const Collation& collation) {
  std::vector<std::string> keys;
  std::vector<std::uint32_t> rows;
  for (std::size_t row = 0; row < entries.Count(); ++row) {
    std::string key;
    AppendKey(key, entries.TargetIP(row), entries.SourceDomain(row));
    const auto at = std::lower_bound(keys.begin(), keys.end(), key,
                                     [&collation](const std::string& a, const std::string& b) {
                                       return collation.Compare(a, b) < 0;
                                     });
    if (at != keys.end() && collation.Compare(*at, key) == 0) continue;
    rows.insert(rows.begin() + (at - keys.begin()), static_cast<std::uint32_t>(row));
    keys.insert(at, key);
  }
  return rows;
}

// Rows whose keys try the places where collations differ from byte order:
// letter case, "=" inside the target IP, empty target IPs, hyphens and
// apostrophes (which Windows weighs only after the letters), blanks, and
// bytes above 127 (Windows-1252 accented letters, the euro sign).
inline EntryList TrickyRows() {
  const char* const rows[][2] = {
      {"127.0.0.1", "Example.com"}, {"10.0.0.1", "a.org"},       {"127.0.0.1", "example.COM"},
      {"1=2", "x"},                 {"1", "2=x"},                {"1=2", "X"},
      {"", "local"},                {"", "LOCAL"},               {" ", "local"},
      {"0.0.0.0", "co-op.net"},     {"0.0.0.0", "coop.net"},     {"0.0.0.0", "CO-OP.net"},
      {"0.0.0.0", "o'neil.com"},    {"0.0.0.0", "oneil.com"},    {"0.0.0.0", "O'Neil.com"},
      {"0.0.0.0", "caf\xE9.fr"},    {"0.0.0.0", "CAF\xC9.fr"},   {"0.0.0.0", "cafe.fr"},
      {"0.0.0.0", "\x80uro.eu"},    {"0.0.0.0", "\x80URO.eu"},   {"0.0.0.0", "stra\xDF" "e.de"},
      {"0.0.0.0", "a.com "},        {"0.0.0.0", "a.com"},        {"0.0.0.0", "A.COM"},
      {"0.0.0.0", "b"},             {"0.0.0.0", "B"},            {"0.0.0.0", "b-"},
      {"::1", "localhost"},         {"::1", "LocalHost"},        {"0.0.0.0", "zz=yy"},
  };
  EntryList list;
  for (const auto& row : rows) list.Append(row[0], row[1]);
  return list;
}

}  // namespace vantrel::testing
