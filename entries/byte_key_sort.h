#pragma once
// Sorting rows by byte-string keys (collation sort keys), stable: rows with
// equal keys stay in row order.
#include <cstdint>
#include <vector>

namespace vantrel {

struct ByteKey {
  const unsigned char* data;
  std::uint32_t length;
};

// Row numbers 0..keys.size()-1 in ascending order of their keys, compared
// byte by byte (a key that is a prefix of another comes first); equal keys
// keep their row order.
std::vector<std::uint32_t> SortRowsByKey(const std::vector<ByteKey>& keys);

// The same order, and for each place in it whether its key equals the one
// before (learnt while sorting, where both keys were at hand anyway).
struct SortedRows {
  std::vector<std::uint32_t> order;
  std::vector<std::uint8_t> sameAsBefore;
};
SortedRows SortRowsAndMarkRepeats(const std::vector<ByteKey>& keys);

}  // namespace vantrel
