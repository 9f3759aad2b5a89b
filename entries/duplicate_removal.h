#pragma once
// Duplicate removal: rows whose keys ("target IP=source domain") the user's
// collation calls equal, letter case ignored, are one group; the first row of
// each group in list order stays.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entries/byte_key_sort.h"
#include "entries/entry_list.h"
#include "platform/collation.h"

namespace vantrel {

// The key list of one run: the first row of every group of equal keys, in
// ascending key order.
struct KeyList {
  std::vector<std::uint32_t> firstRows;
  // The sort's table, whose memory the rebuild then reuses for the new rows.
  std::optional<KeyTable> spare;
  std::size_t Count() const { return firstRows.size(); }
};

// What joins a row's two fields into its key.
inline constexpr char kKeySeparator = '=';

// Appends the key of a row to `key`: target IP, kKeySeparator, source domain.
void AppendKey(std::string& key, std::string_view targetIP, std::string_view sourceDomain);

// Groups the rows by their keys: one sort key per row, a sort of those keys,
// and within each run of equal sort keys the groups that the collation's own
// comparison makes, so sort keys coarser than the comparison still group
// and order the rows as the comparison alone would.
KeyList BuildKeyList(const EntryList& entries, const Collation& collation);

// Replaces the rows with one row per key of the key list, in its order, split
// at the key's first separator, in one bulk change; no row is selected afterwards.
// The new rows are made aside first: when memory runs out, the list and its
// selection stay as they were. The key list's spare memory is used up.
void RebuildFromKeys(EntryList& entries, KeyList& keys);

}  // namespace vantrel
