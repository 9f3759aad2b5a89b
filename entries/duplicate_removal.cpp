#include "entries/duplicate_removal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "entries/byte_key_sort.h"
#include "entries/split_work.h"

namespace vantrel {
namespace {

// The sort keys of a run of rows, one after another in one block that is
// written once (never zero-filled first: a million rows take tens of MB), and
// the rows' key texts, kept for the comparisons in sorted order.
struct SortKeyBlock {
  std::unique_ptr<unsigned char[]> bytes;
  std::size_t capacity = 0;
  std::vector<std::uint64_t> offsets;  // where each key starts, then where the last ends
  std::string texts;
  std::vector<std::uint64_t> textEnds;

  void Grow(std::size_t needed) {
    const std::size_t capacity2 = std::max(capacity * 2, needed);
    std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity2]);
    if (bytes && !offsets.empty()) std::memcpy(bigger.get(), bytes.get(), offsets.back());
    bytes = std::move(bigger);
    capacity = capacity2;
  }
};

SortKeyBlock MakeSortKeys(const EntryList& entries, const Collation& collation, std::size_t begin,
                          std::size_t end) {
  SortKeyBlock block;
  block.offsets.reserve(end - begin + 1);
  block.offsets.push_back(0);
  block.textEnds.reserve(end - begin);
  // Room for typical keys of some twenty-odd bytes of text; grows when short.
  block.Grow((end - begin) * 64 + 256);
  for (std::size_t row = begin; row < end; ++row) {
    const std::size_t keyBegin = block.texts.size();
    AppendKey(block.texts, entries.TargetIP(row), entries.SourceDomain(row));
    block.textEnds.push_back(block.texts.size());
    const std::string_view key = std::string_view(block.texts).substr(keyBegin);
    const std::size_t used = block.offsets.back();
    std::size_t length = collation.SortKey(key, block.bytes.get() + used, block.capacity - used);
    if (length > block.capacity - used) {
      block.Grow(used + length);
      length = collation.SortKey(key, block.bytes.get() + used, block.capacity - used);
    }
    block.offsets.push_back(used + length);
  }
  return block;
}

}  // namespace

void AppendKey(std::string& key, std::string_view targetIP, std::string_view sourceDomain) {
  key.append(targetIP);
  key.push_back('=');
  key.append(sourceDomain);
}

KeyList BuildKeyList(const EntryList& entries, const Collation& collation) {
  const std::size_t count = entries.Count();
  if (count > UINT32_MAX) throw std::length_error("Too many entries");
  SortKeyBlock blocks[2];
  RunInTwoHalves(count, collation, [&](int part, const Collation& own, std::size_t begin, std::size_t end) {
    blocks[part] = MakeSortKeys(entries, own, begin, end);
  });
  std::vector<ByteKey> keys;
  std::vector<std::string_view> keyTexts;
  keys.reserve(count);
  keyTexts.reserve(count);
  for (const SortKeyBlock& block : blocks) {
    for (std::size_t i = 0; i + 1 < block.offsets.size(); ++i) {
      const std::uint64_t length = block.offsets[i + 1] - block.offsets[i];
      if (length > UINT32_MAX) throw std::length_error("Entry too long");
      keys.push_back({block.bytes.get() + block.offsets[i], static_cast<std::uint32_t>(length)});
      const std::uint64_t textBegin = i == 0 ? 0 : block.textEnds[i - 1];
      keyTexts.emplace_back(block.texts.data() + textBegin, block.textEnds[i] - textBegin);
    }
  }
  const std::vector<std::uint32_t> order = SortRowsByKey(keys);

  // Whether each row in sorted order compares equal to the one before it.
  // The key texts are gathered in sorted order as they are compared, so that
  // the rebuild reads them in order instead of hopping through the rows again.
  std::vector<std::uint8_t> sameAsPrevious(count, 0);
  std::vector<char> sortedTexts[2];
  std::vector<std::uint64_t> sortedEnds[2];
  RunInTwoHalves(count, collation, [&](int part, const Collation& own, std::size_t begin, std::size_t end) {
    std::vector<char>& texts = sortedTexts[part];
    std::vector<std::uint64_t>& ends = sortedEnds[part];
    ends.reserve(end - begin);
    // Rows in sorted order lie all over memory: fetch a few ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = begin; i < end; ++i) {
      if (i + 2 * kAhead < end) __builtin_prefetch(&keyTexts[order[i + 2 * kAhead]]);
      if (i + kAhead < end) __builtin_prefetch(keyTexts[order[i + kAhead]].data());
      const std::string_view current = keyTexts[order[i]];
      sameAsPrevious[i] = i > 0 && own.Compare(keyTexts[order[i - 1]], current) == 0;
      texts.insert(texts.end(), current.begin(), current.end());
      ends.push_back(texts.size());
    }
  });

  // Each group keeps its first row in list order; groups stand in key order.
  KeyList list;
  std::vector<std::size_t> firstPositions;
  for (std::size_t i = 0; i < count; ++i) {
    if (!sameAsPrevious[i]) {
      list.firstRows.push_back(order[i]);
      firstPositions.push_back(i);
    } else if (order[i] < list.firstRows.back()) {
      list.firstRows.back() = order[i];
      firstPositions.back() = i;
    }
  }
  const std::size_t half = sortedEnds[0].size();
  list.keys.reserve(firstPositions.size());
  for (const std::size_t position : firstPositions) {
    const int part = position < half ? 0 : 1;
    const std::size_t at = part == 0 ? position : position - half;
    const std::uint64_t begin = at == 0 ? 0 : sortedEnds[part][at - 1];
    list.keys.emplace_back(sortedTexts[part].data() + begin, sortedEnds[part][at] - begin);
  }
  list.storage.push_back(std::move(sortedTexts[0]));
  list.storage.push_back(std::move(sortedTexts[1]));
  return list;
}

void RebuildFromKeys(EntryList& entries, const KeyList& keys) {
  // The kept keys become one text that the list takes over, rows pointing
  // into it: no copy per row.
  std::size_t textBytes = 0;
  for (const std::string_view key : keys.keys) textBytes += key.size();
  std::string text;
  text.reserve(textBytes);
  for (const std::string_view key : keys.keys) text.append(key);

  entries.Clear();
  UpdateBracket bracket(entries);
  entries.AdoptRows(std::move(text), keys.Count(), [&keys](std::string_view kept, auto&& append) {
    std::size_t begin = 0;
    for (const std::string_view original : keys.keys) {
      const std::string_view key = kept.substr(begin, original.size());
      const std::size_t equals = key.find('=');
      append(key.substr(0, equals), key.substr(equals + 1));
      begin += original.size();
    }
  });
}

std::string DoubleEntriesRemovedText(std::size_t removed) {
  return std::to_string(removed) +
         (removed == 1 ? " double entry removed from list." : " double entries removed from list.");
}

}  // namespace vantrel
