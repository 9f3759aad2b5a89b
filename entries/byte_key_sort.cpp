#include "entries/byte_key_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vantrel {
namespace {

// Keys of one hosts list share long beginnings ("0.0.0.0=" weighs sixteen
// bytes or more), so comparing whole keys would go over the same bytes again
// and again. Instead the rows are sorted by the eight key bytes at a depth,
// kept beside the row number, and each run of equal bytes goes one level
// deeper: every key byte is read a few times at most.
struct Item {
  std::uint64_t bytes;  // key bytes [depth, depth + 8), big-endian, zero-padded
  std::uint32_t row;
};

struct Range {
  std::size_t begin;
  std::size_t end;
  std::uint32_t depth;
};

std::uint64_t EightBytesAt(const ByteKey& key, std::uint32_t depth) {
  if (key.length >= depth + 8u) {
    std::uint64_t word;
    std::memcpy(&word, key.data + depth, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
  std::uint64_t word = 0;
  for (std::uint32_t i = 0; i < 8; ++i) {
    word <<= 8;
    if (depth + i < key.length) word |= key.data[depth + i];
  }
  return word;
}

// Small ranges: whole-key comparison from the depth on.
void SortSmall(Item* first, Item* last, const std::vector<ByteKey>& keys, std::uint32_t depth) {
  std::sort(first, last, [&keys, depth](const Item& a, const Item& b) {
    const ByteKey& x = keys[a.row];
    const ByteKey& y = keys[b.row];
    const std::uint32_t common = std::min(x.length, y.length);
    const int order = common > depth ? std::memcmp(x.data + depth, y.data + depth, common - depth) : 0;
    if (order != 0) return order < 0;
    if (x.length != y.length) return x.length < y.length;
    return a.row < b.row;
  });
}

// Whether two keys of one range, equal in their first `depth` bytes, are equal.
bool SameFrom(const ByteKey& x, const ByteKey& y, std::uint32_t depth) {
  return x.length == y.length && (x.length <= depth || std::memcmp(x.data + depth, y.data + depth, x.length - depth) == 0);
}

constexpr std::size_t kSmallRange = 24;

}  // namespace

namespace {

// Sorts the items; when `same` is given, marks each place whose key equals
// the one before. A range is a run of keys equal in their first bytes that
// differ from the keys around it, so its first place is never a repeat.
void SortItems(std::vector<Item>& items, const std::vector<ByteKey>& keys, std::uint8_t* same) {
  std::vector<Range> pending;
  if (items.size() > 1) pending.push_back({0, items.size(), 0});
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    Item* first = items.data() + range.begin;
    Item* last = items.data() + range.end;
    if (range.end - range.begin <= kSmallRange) {
      SortSmall(first, last, keys, range.depth);
      if (same != nullptr) {
        for (Item* item = first + 1; item < last; ++item)
          same[item - items.data()] = SameFrom(keys[item[-1].row], keys[item->row], range.depth) ? 1 : 0;
      }
      continue;
    }
    bool allEqual = true;
    for (Item* item = first; item != last; ++item) {
      item->bytes = EightBytesAt(keys[item->row], range.depth);
      allEqual = allEqual && item->bytes == first->bytes;
    }
    if (!allEqual) {
      std::sort(first, last, [](const Item& a, const Item& b) { return a.bytes < b.bytes; });
    }
    const std::uint32_t next = range.depth + 8;
    for (Item* run = first; run != last;) {
      Item* runEnd = run + 1;
      while (runEnd != last && runEnd->bytes == run->bytes) ++runEnd;
      if (runEnd - run > 1) {
        // Keys ending within these eight bytes are prefixes of the longer
        // ones in the run: they come first, shorter before longer. Two of
        // them of one length are equal keys.
        Item* longer = std::partition(run, runEnd, [&keys, next](const Item& item) {
          return keys[item.row].length <= next;
        });
        std::sort(run, longer, [&keys](const Item& a, const Item& b) {
          const std::uint32_t x = keys[a.row].length, y = keys[b.row].length;
          return x != y ? x < y : a.row < b.row;
        });
        if (same != nullptr) {
          for (Item* item = run + 1; item < longer; ++item)
            same[item - items.data()] = keys[item[-1].row].length == keys[item->row].length ? 1 : 0;
        }
        if (runEnd - longer > 1) {
          pending.push_back({static_cast<std::size_t>(longer - items.data()),
                             static_cast<std::size_t>(runEnd - items.data()), next});
        }
      }
      run = runEnd;
    }
  }
}

std::vector<Item> ItemsOf(const std::vector<ByteKey>& keys) {
  std::vector<Item> items(keys.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i].row = static_cast<std::uint32_t>(i);
  return items;
}

std::vector<std::uint32_t> RowsOf(const std::vector<Item>& items) {
  std::vector<std::uint32_t> order(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].row;
  return order;
}

}  // namespace

std::vector<std::uint32_t> SortRowsByKey(const std::vector<ByteKey>& keys) {
  std::vector<Item> items = ItemsOf(keys);
  SortItems(items, keys, nullptr);
  return RowsOf(items);
}

SortedRows SortRowsAndMarkRepeats(const std::vector<ByteKey>& keys) {
  std::vector<Item> items = ItemsOf(keys);
  SortedRows sorted;
  sorted.sameAsBefore.assign(keys.size(), 0);
  SortItems(items, keys, sorted.sameAsBefore.data());
  sorted.order = RowsOf(items);
  return sorted;
}

}  // namespace vantrel
