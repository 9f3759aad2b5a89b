#include "entries/byte_key_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "entries/split_work.h"

namespace vantrel {
namespace {

// Keys of one hosts list share long beginnings ("0.0.0.0=" weighs sixteen
// bytes or more), so comparing whole keys would go over the same bytes again
// and again. Instead the rows are sorted by the eight key bytes at a depth,
// kept beside the row number, and each run of equal bytes goes one level
// deeper: every key byte is read a few times at most. The item carries the
// key's place and length too, so that a level reads only the key bytes it
// needs and not the key list as well.
// Its bytes: key bytes [depth, depth + 8), big-endian, zero-padded.
using Item = SortItem;

struct Range {
  std::size_t begin;
  std::size_t end;
  std::uint32_t depth;
};

std::uint64_t EightBytesAt(const Item& key, std::uint32_t depth) {
  if (key.length >= depth && key.length - depth >= 8u) {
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

constexpr std::size_t kSmallRange = 24;
constexpr std::size_t kSmallBucket = 64;

// Whole-key comparison from the depth on, row order between equal keys.
bool KeyBefore(const Item& a, const Item& b, std::uint32_t depth) {
  const std::uint32_t common = std::min(a.length, b.length);
  const int order = common > depth ? std::memcmp(a.data + depth, b.data + depth, common - depth) : 0;
  if (order != 0) return order < 0;
  if (a.length != b.length) return a.length < b.length;
  return a.row < b.row;
}

// Whether two keys of one range, equal in their first `depth` bytes, are equal.
bool SameFrom(const Item& x, const Item& y, std::uint32_t depth) {
  return x.length == y.length && (x.length <= depth || std::memcmp(x.data + depth, y.data + depth, x.length - depth) == 0);
}

// Orders items by their eight bytes, a byte at a time from the top (the
// order of equal words does not matter: deeper levels settle it). Each pass
// counts the byte's values and moves every item once into its bucket, in
// place; a byte that all items share costs only the count.
void SortByBytes(Item* first, Item* last, int shift) {
  for (;;) {
    const std::size_t size = static_cast<std::size_t>(last - first);
    if (size <= kSmallBucket) {
      std::sort(first, last, [](const Item& a, const Item& b) { return a.bytes < b.bytes; });
      return;
    }
    const auto digit = [shift](const Item& item) { return static_cast<unsigned>(item.bytes >> shift) & 0xffu; };
    std::size_t count[256] = {};
    for (const Item* item = first; item != last; ++item) ++count[digit(*item)];
    if (count[digit(*first)] == size) {
      if (shift == 0) return;
      shift -= 8;
      continue;
    }
    std::size_t next[256];
    std::size_t end[256];
    std::size_t place = 0;
    for (unsigned b = 0; b < 256; ++b) {
      next[b] = place;
      place += count[b];
      end[b] = place;
    }
    for (unsigned b = 0; b < 256; ++b) {
      while (next[b] < end[b]) {
        Item item = first[next[b]];
        for (unsigned d = digit(item); d != b; d = digit(item)) std::swap(item, first[next[d]++]);
        first[next[b]++] = item;
      }
    }
    if (shift == 0) return;
    for (unsigned b = 0; b < 256; ++b) {
      if (count[b] > 1) SortByBytes(first + (end[b] - count[b]), first + end[b], shift - 8);
    }
    return;
  }
}

// Sorts one range of the items and marks in `same` each place in it whose
// key equals the one before. A range is a run of keys equal in their
// first bytes that differ from the keys around it, so its first place is
// never a repeat. The runs it leaves for deeper levels go to `pending`.
void SortRange(Item* const items, const Range range, std::uint8_t* same, std::vector<Range>& pending) {
  Item* first = items + range.begin;
  Item* last = items + range.end;
  if (range.end - range.begin <= kSmallRange) {
    const std::uint32_t depth = range.depth;
    std::sort(first, last, [depth](const Item& a, const Item& b) { return KeyBefore(a, b, depth); });
    for (Item* item = first + 1; item < last; ++item) same[item - items] = SameFrom(item[-1], *item, depth) ? 1 : 0;
    return;
  }
  bool allEqual = true;
  constexpr std::ptrdiff_t kAhead = 16;
  for (Item* item = first; item != last; ++item) {
    if (last - item > kAhead) __builtin_prefetch(item[kAhead].data + std::min(item[kAhead].length, range.depth));
    item->bytes = EightBytesAt(*item, range.depth);
    allEqual = allEqual && item->bytes == first->bytes;
  }
  if (!allEqual) SortByBytes(first, last, 56);
  const std::uint32_t next = range.depth + 8;
  for (Item* run = first; run != last;) {
    Item* runEnd = run + 1;
    while (runEnd != last && runEnd->bytes == run->bytes) ++runEnd;
    if (runEnd - run > 1) {
      // Keys ending within these eight bytes are prefixes of the longer
      // ones in the run: they come first, shorter before longer. Two of
      // them of one length are equal keys.
      Item* longer = std::partition(run, runEnd, [next](const Item& item) { return item.length <= next; });
      std::sort(run, longer, [](const Item& a, const Item& b) {
        return a.length != b.length ? a.length < b.length : a.row < b.row;
      });
      for (Item* item = run + 1; item < longer; ++item) same[item - items] = item[-1].length == item->length ? 1 : 0;
      if (runEnd - longer > 1) {
        pending.push_back({static_cast<std::size_t>(longer - items),
                           static_cast<std::size_t>(runEnd - items), next});
      }
    }
    run = runEnd;
  }
}

void SortRanges(Item* const items, std::vector<Range> pending, std::uint8_t* same) {
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    SortRange(items, range, same, pending);
  }
}

std::size_t SizeOf(const Range& range) { return range.end - range.begin; }

// Sorts the items, marking repeats as SortRange does. The ranges are
// independent of one another, so once no range holds more than half of the
// items, two threads share them out, each with about half of the items.
void SortItems(Item* const items, std::size_t count, std::uint8_t* same) {
  std::vector<Range> pending;
  if (count > 1) pending.push_back({0, count, 0});
  if (!WorthASecondThread(count)) return SortRanges(items, std::move(pending), same);
  for (;;) {
    const auto largest = std::max_element(
        pending.begin(), pending.end(), [](const Range& a, const Range& b) { return SizeOf(a) < SizeOf(b); });
    if (largest == pending.end() || SizeOf(*largest) <= count / 2) break;
    const Range range = *largest;
    *largest = pending.back();
    pending.pop_back();
    SortRange(items, range, same, pending);
  }
  // The large ranges are shared out first, the small ones then even out the
  // difference.
  std::partition(pending.begin(), pending.end(), [count](const Range& range) { return SizeOf(range) > count / 16; });
  std::vector<Range> shares[2];
  std::size_t sizes[2] = {0, 0};
  for (const Range& range : pending) {
    const int to = sizes[0] <= sizes[1] ? 0 : 1;
    shares[to].push_back(range);
    sizes[to] += SizeOf(range);
  }
  SplitInTwoHalves(count, [&](int part, std::size_t, std::size_t) { SortRanges(items, std::move(shares[part]), same); });
}

std::vector<std::uint32_t> RowsOf(const Item* items, std::size_t count) {
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = items[i].row;
  return order;
}

}  // namespace

SortedRows SortRowsAndMarkRepeats(KeyTable& table) {
  SortedRows sorted;
  sorted.sameAsBefore.assign(table.Count(), 0);
  SortItems(table.Items(), table.Count(), sorted.sameAsBefore.data());
  sorted.order = RowsOf(table.Items(), table.Count());
  return sorted;
}

}  // namespace vantrel
