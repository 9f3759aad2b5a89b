#include "entries/duplicate_removal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

#include "entries/byte_key_sort.h"
#include "entries/split_work.h"

namespace vantrel {
namespace {

// The sort keys of a run of rows, one after another in one block that is
// written once (never zero-filled first: a million rows take tens of MB).
struct SortKeyBlock {
  std::unique_ptr<unsigned char[]> bytes;
  std::size_t capacity = 0;
  std::size_t used = 0;

  // Moves the keys made so far to a block of `capacity2` bytes.
  void Resize(std::size_t capacity2) {
    std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity2]);
    if (bytes && used > 0) std::memcpy(bigger.get(), bytes.get(), used);
    bytes = std::move(bigger);
    capacity = capacity2;
  }
};

// Makes the sort keys of rows [begin, end) and places them in the table.
SortKeyBlock MakeSortKeys(const EntryList& entries, const Collation& collation, std::size_t begin,
                          std::size_t end, KeyTable& table) {
  SortKeyBlock block;
  // A first guess of the room; once the first rows have shown how long
  // their keys are (Windows makes some 70 bytes from a 30-byte key), the room
  // is made to fit the rest. Moving a few thousand keys then is cheap;
  // moving them all near the end would touch the whole block again.
  constexpr std::size_t kSample = 4096;
  const std::size_t rows = end - begin;
  block.Resize(std::min(rows, kSample) * 128 + 256);
  std::size_t row = begin;
  std::string key;  // one row's key text at a time
  entries.ForEachRowIn(begin, end, [&](std::string_view targetIP, std::string_view sourceDomain) {
    if (row - begin + 1 == kSample && rows > kSample)
      block.Resize(std::max(block.capacity, block.used / kSample * rows / 8 * 9 + 256));
    key.clear();
    AppendKey(key, targetIP, sourceDomain);
    std::size_t length = collation.SortKey(key, block.bytes.get() + block.used, block.capacity - block.used);
    if (length > block.capacity - block.used) {
      block.Resize(std::max(block.capacity * 2, block.used + length));
      length = collation.SortKey(key, block.bytes.get() + block.used, block.capacity - block.used);
    }
    if (length > UINT32_MAX) throw std::length_error("Entry too long");
    table.Place(row++, block.used, static_cast<std::uint32_t>(length));
    block.used += length;
  });
  table.Anchor(begin, end, block.bytes.get());
  return block;
}

std::string KeyOf(const EntryList& entries, std::uint32_t row) {
  std::string key;
  AppendKey(key, entries.TargetIP(row), entries.SourceDomain(row));
  return key;
}

// Of a run of rows whose sort keys are equal, in list order, writes from
// `out` on (which may be where the run lies, or before it) the first row of
// each group of keys that the comparison calls equal, in the comparison's
// order, and returns how many. Usually the whole run is one group: each row
// is compared with the first once. Only sort keys coarser than the
// comparison make more, and then the run is sorted by the comparison, so a
// repeat is found wherever it stands in the run, and never with a
// comparison per pair of rows.
// `firstKey` and `key` are room to reuse.
std::size_t KeepFirstOfEachGroup(const EntryList& entries, const Collation& collation,
                                 std::span<const std::uint32_t> run, std::uint32_t* out,
                                 std::string& firstKey, std::string& key) {
  firstKey.clear();
  AppendKey(firstKey, entries.TargetIP(run[0]), entries.SourceDomain(run[0]));
  std::size_t same = 1;
  while (same < run.size()) {
    key.clear();
    AppendKey(key, entries.TargetIP(run[same]), entries.SourceDomain(run[same]));
    if (collation.Compare(firstKey, key) != 0) break;
    ++same;
  }
  if (same == run.size()) {
    *out = run[0];
    return 1;
  }
  struct Row {
    std::string key;
    std::uint32_t row;
  };
  std::vector<Row> rows;
  rows.reserve(run.size());
  for (const std::uint32_t row : run) rows.push_back({KeyOf(entries, row), row});
  // Stable: the rows of a group stay in list order, its first one first.
  std::stable_sort(rows.begin(), rows.end(),
                   [&collation](const Row& a, const Row& b) { return collation.Compare(a.key, b.key) < 0; });
  std::size_t kept = 0;
  const std::string* groupKey = nullptr;
  for (const Row& row : rows) {
    if (groupKey != nullptr && collation.Compare(*groupKey, row.key) == 0) continue;
    groupKey = &row.key;
    out[kept++] = row.row;
  }
  return kept;
}

}  // namespace

void AppendKey(std::string& key, std::string_view targetIP, std::string_view sourceDomain) {
  key.append(targetIP);
  key.push_back(kKeySeparator);
  key.append(sourceDomain);
}

KeyList BuildKeyList(const EntryList& entries, const Collation& collation) {
  const std::size_t count = entries.Count();
  if (count > UINT32_MAX) throw std::length_error("Too many entries");
  KeyTable table(count);
  SortKeyBlock blocks[2];
  RunInTwoHalves(count, collation, [&](int part, const Collation& own, std::size_t begin, std::size_t end) {
    blocks[part] = MakeSortKeys(entries, own, begin, end, table);
  });
  // Sort keys order the texts as the comparison does, and the stable sort
  // keeps rows of equal sort keys in list order. Different sort keys are
  // different keys. Equal ones (the sort notes them while it has both at
  // hand) need not be equal keys: a collation's sort keys may be coarser
  // than its comparison, so the comparison decides within each run of equal
  // sort keys (see KeepFirstOfEachGroup); only repeats cost a call.
  SortedRows sorted = SortRowsAndMarkRepeats(table);
  // Runs do not reach into one another, so the places split where a run
  // starts, near the middle, and two threads ask about the repeats. Each
  // writes the rows it keeps over its own part of the order, which it has
  // read up to there: the key list needs no memory of its own.
  std::size_t split = count / 2;
  while (split < count && sorted.sameAsBefore[split]) ++split;
  std::uint32_t* const order = sorted.order.data();
  std::size_t keptEnds[2] = {0, 0};
  RunInTwoParts(count, split, collation, [&](int part, const Collation& own, std::size_t begin, std::size_t end) {
    std::size_t kept = begin;
    std::string firstKey, key;
    for (std::size_t first = begin; first < end;) {
      std::size_t last = first + 1;
      while (last < end && sorted.sameAsBefore[last]) ++last;
      if (last - first == 1)
        order[kept++] = order[first];
      else
        kept += KeepFirstOfEachGroup(entries, own, std::span(order + first, last - first), order + kept,
                                     firstKey, key);
      first = last;
    }
    keptEnds[part] = kept;
  });
  const std::size_t firstPart = keptEnds[0], secondPart = keptEnds[1] - split;
  if (secondPart > 0) std::memmove(order + firstPart, order + split, secondPart * sizeof *order);
  KeyList list;
  list.firstRows = std::move(sorted.order);
  list.firstRows.resize(firstPart + secondPart);  // shrinking: nothing is allocated
  list.spare.emplace(std::move(table));
  return list;
}

void RebuildFromKeys(EntryList& entries, KeyList& keys) {
  // A key splits back into its row's own two fields unless the target IP
  // holds the separator. Then, when the rows lie in one text (a list read
  // from one file, or the result of an earlier removal), the kept rows keep
  // pointing into it and only their order changes: nothing is copied.
  bool keysSplitIntoTheirRows = true;
  entries.ForEachRow([&keysSplitIntoTheirRows](std::string_view targetIP, std::string_view) {
    if (targetIP.find(kKeySeparator) != std::string_view::npos) keysSplitIntoTheirRows = false;
  });
  const std::span<unsigned char> scratch = keys.spare ? keys.spare->Bytes() : std::span<unsigned char>();
  if (keysSplitIntoTheirRows && entries.KeepRowsInOrder(keys.firstRows, scratch)) return;

  // The kept keys become one text that the new rows point into: no copy per
  // row. Every key's place in it is known first (the lengths in one pass in
  // row order), so that two threads can copy the keys, which lie all over
  // memory in key order.
  std::vector<std::uint32_t> keyLengths;
  keyLengths.reserve(entries.Count());
  entries.ForEachRow([&keyLengths](std::string_view targetIP, std::string_view sourceDomain) {
    const std::uint64_t length = std::uint64_t{targetIP.size()} + 1 + sourceDomain.size();
    if (!EntryList::FitsOneText(length)) throw std::length_error("Entry too long");
    keyLengths.push_back(static_cast<std::uint32_t>(length));
  });
  std::vector<std::size_t> keyEnds;
  keyEnds.reserve(keys.Count());
  std::size_t textBytes = 0;
  for (const std::uint32_t row : keys.firstRows) {
    textBytes += keyLengths[row];
    keyEnds.push_back(textBytes);
  }
  if (!EntryList::FitsOneText(textBytes)) throw std::length_error("Entries too long");
  std::string text(textBytes, '\0');
  SplitInTwoHalves(keys.Count(), [&](int, std::size_t begin, std::size_t end) {
    std::string key;
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t row = keys.firstRows[i];
      key.clear();
      AppendKey(key, entries.TargetIP(row), entries.SourceDomain(row));
      key.copy(text.data() + keyEnds[i] - key.size(), key.size());
    }
  });

  EntryList rebuilt;
  rebuilt.AdoptRows(std::move(text), {.rows = keys.Count()}, [&keyEnds](std::string_view kept, auto&& add) {
    std::size_t begin = 0;
    for (const std::size_t end : keyEnds) {
      const std::string_view key = kept.substr(begin, end - begin);
      const std::size_t separator = key.find(kKeySeparator);
      add(key.substr(0, separator), key.substr(separator + 1));
      begin = end;
    }
  });
  // Nothing below can fail.
  UpdateBracket bracket(entries);
  entries.ReplaceRows(std::move(rebuilt));
}

}  // namespace vantrel
