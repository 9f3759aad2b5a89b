#pragma once
// Sorting rows by byte-string keys (collation sort keys), stable: rows with
// equal keys stay in row order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vantrel {

// Row numbers in ascending order of their keys, compared byte by byte (a
// key that is a prefix of another comes first; equal keys keep their row
// order), and for each place in it whether its key equals the one before
// (learnt while sorting, where both keys were at hand anyway).
struct SortedRows {
  std::vector<std::uint32_t> order;
  std::vector<std::uint8_t> sameAsBefore;
};

// One row's key as the sort handles it.
struct SortItem {
  std::uint64_t bytes;  // the key bytes the sort looks at, or the key's offset until it is anchored
  const unsigned char* data;
  std::uint32_t length;
  std::uint32_t row;
};

// The keys of rows 0..count-1 for a sort, placed by the threads that make
// them, each in its own rows: the room is taken once and never zero-filled,
// so each thread is the first to touch its part (a million rows take 24 MB)
// and the two fill their parts at the same time.
class KeyTable {
 public:
  explicit KeyTable(std::size_t count) : items_(new SortItem[count]), count_(count) {}
  std::size_t Count() const { return count_; }
  // Row `row`'s key: `length` bytes from `offset` on, in a block that may
  // still move.
  void Place(std::size_t row, std::size_t offset, std::uint32_t length) {
    items_[row] = {offset, nullptr, length, static_cast<std::uint32_t>(row)};
  }
  // Once the block that holds the keys of rows [begin, end) stays put.
  void Anchor(std::size_t begin, std::size_t end, const unsigned char* block) {
    for (std::size_t row = begin; row < end; ++row) {
      items_[row].data = block + items_[row].bytes;
      items_[row].bytes = 0;
    }
  }
  SortItem* Items() { return items_.get(); }
  // The table's memory as bytes, for reuse once the sort is done with it.
  std::span<unsigned char> Bytes() {
    return {reinterpret_cast<unsigned char*>(items_.get()), count_ * sizeof(SortItem)};
  }

 private:
  std::unique_ptr<SortItem[]> items_;
  std::size_t count_;
};
// Sorts the keys of a table whose rows are all placed and anchored; the
// table's items end up in sorted order.
SortedRows SortRowsAndMarkRepeats(KeyTable& table);

}  // namespace vantrel
