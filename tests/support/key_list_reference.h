#pragma once
// The key list built the plain way, with nothing but the collation's
// comparison: the keys kept in its order, and a key it calls equal to one
// already kept dropped. Duplicate removal must give the same rows in the
// same order. The keys are spelt out here, not made by the code under test,
// so that a fault in their form shows.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entries/entry_list.h"
#include "platform/collation.h"

namespace vantrel::testing {

inline std::vector<std::uint32_t> ReferenceFirstRows(const EntryList& entries,
                                                     const Collation& collation) {
  // An ordered map, not a sorted vector: inserting into the middle of one
  // is quadratic, which tens of thousands of rows make slow.
  const auto less = [&collation](const std::string& a, const std::string& b) {
    return collation.Compare(a, b) < 0;
  };
  std::map<std::string, std::uint32_t, decltype(less)> firstRowOfKey(less);
  for (std::size_t row = 0; row < entries.Count(); ++row) {
    std::string key = std::string(entries.TargetIP(row)) + "=" + std::string(entries.SourceDomain(row));
    firstRowOfKey.try_emplace(std::move(key), static_cast<std::uint32_t>(row));
  }
  std::vector<std::uint32_t> rows;
  rows.reserve(firstRowOfKey.size());
  for (const auto& [key, row] : firstRowOfKey) rows.push_back(row);
  return rows;
}

// Rows whose keys try the places where collations differ from byte order:
// letter case, "=" inside the target IP, empty target IPs, hyphens and
// apostrophes (which Windows weighs only after the letters), blanks, and
// bytes above 127 (Windows-1252 accented letters, the euro sign). The later
// rows differ only in one of those: where a hyphen or apostrophe stands or
// which one it is, the soft hyphen, dashes and quotes above 127, the case of
// letters above 127, accents, ligatures and sharp s.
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
      {"0.0.0.0", "coo-p.net"},     {"0.0.0.0", "c-oop.net"},    {"0.0.0.0", "co--op.net"},
      {"0.0.0.0", "co'op.net"},     {"0.0.0.0", "CO'OP.NET"},    {"0.0.0.0", "o-neil.com"},
      {"0.0.0.0", "co\xADop.net"},  {"0.0.0.0", "co\x96op.net"},  {"0.0.0.0", "co\x97op.net"},
      {"0.0.0.0", "o\x92neil.com"}, {"0.0.0.0", "O\x92NEIL.com"}, {"0.0.0.0", "o\x91neil.com"},
      {"0.0.0.0", "\xE0la.fr"},     {"0.0.0.0", "\xC0LA.fr"},     {"0.0.0.0", "ala.fr"},
      {"0.0.0.0", "\x9Akoda.cz"},   {"0.0.0.0", "\x8AKODA.cz"},   {"0.0.0.0", "\xFF.x"},
      {"0.0.0.0", "\x9F.x"},        {"0.0.0.0", "\x9Cuvre.fr"},   {"0.0.0.0", "oeuvre.fr"},
      {"0.0.0.0", "\x8Cuvre.fr"},   {"0.0.0.0", "strasse.de"},    {"0.0.0.0", "STRA\xDF" "E.de"},
      {"0.0.0.0", "r\xE9sum\xE9"},  {"0.0.0.0", "R\xC9SUM\xC9"},  {"0.0.0.0", "resume"},
      {"0.0.0.0", "a\xA0" "b"},      {"0.0.0.0", "a b"},           {"1.2.3.4", "x"},
      {"1.2.3.4-", "x"},            {"1.2.3.4'", "x"},            {"1-2.3.4", "x"},
  };
  EntryList list;
  for (const auto& row : rows) list.Append(row[0], row[1]);
  return list;
}

}  // namespace vantrel::testing
