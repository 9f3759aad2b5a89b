#pragma once
// Duplicate removal: rows whose keys ("target IP=source domain") the user's
// collation calls equal, letter case ignored, are one group; the first row of
// each group in list order stays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entries/entry_list.h"
#include "platform/collation.h"

namespace vantrel {

// The key list of one run: the key of the first row of every group of equal
// keys, in ascending key order, with the row it came from.
struct KeyList {
  std::vector<std::uint32_t> firstRows;
  std::vector<std::string_view> keys;   // into storage, or into text that outlives the list
  std::vector<std::vector<char>> storage;
  std::size_t Count() const { return keys.size(); }
};

// Appends the key of a row to `key`.
void AppendKey(std::string& key, std::string_view targetIP, std::string_view sourceDomain);

// Groups the rows by their keys. One sort key per row and one comparison per
// pair of neighbours in sorted order, which decides where a group ends.
KeyList BuildKeyList(const EntryList& entries, const Collation& collation);

// Empties the list, then appends one row per key in the key list's order,
// split at the key's first "=", inside one bulk-change bracket. No row is
// selected afterwards.
void RebuildFromKeys(EntryList& entries, const KeyList& keys);

// "1 double entry removed from list.", "3 double entries removed from list."
std::string DoubleEntriesRemovedText(std::size_t removed);

}  // namespace vantrel
