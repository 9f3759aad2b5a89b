#include "entries/entry_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>


namespace vantrel {

static_assert(EntryList::kMaxTextBytes == std::numeric_limits<std::uint32_t>::max(),
              "the largest text is the one whose every byte a RowRef offset reaches");

#if !defined(NDEBUG) || defined(VANTREL_CHECK_INVARIANTS)
void EntryList::Checked(std::size_t firstNewRow) const { CheckInvariantsFrom(firstNewRow); }
#else
void EntryList::Checked(std::size_t) const {}
#endif

void EntryList::Changed() {
  if (updateDepth_ == 0 && onChanged_) onChanged_();
}

void EntryList::EndUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0 && onChanged_) onChanged_();
}

void EntryList::Clear() {
  texts_.clear();
  segments_.clear();
  arena_ = SIZE_MAX;
  rows_.clear();
  selected_.clear();
  ++replacements_;
  Checked(0);
  Changed();
}

void EntryList::Reserve(std::size_t rows, std::size_t textBytes) {
  rows_.reserve(rows_.size() + rows);
  selected_.reserve(selected_.size() + rows);
  if (textBytes > 0 && FitsOneText(textBytes)) {
    if (arena_ == SIZE_MAX || arena_ != texts_.size() - 1) {
      texts_.push_back(std::make_unique<std::string>());
      arena_ = texts_.size() - 1;
    }
    std::string& arena = *texts_[arena_];
    arena.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(kMaxTextBytes, arena.size() + textBytes)));
  }
  Checked(rows_.size());
}

void EntryList::DropRowsFrom(std::size_t count) {
  if (count > rows_.size()) return;
  rows_.resize(count);  // shrinking: nothing is allocated
  selected_.resize(count);
  while (!segments_.empty() && segments_.back().firstRow >= count) segments_.pop_back();
  // The texts that only the dropped rows used go, an arena among them.
  while (!texts_.empty() && (segments_.empty() || segments_.back().text + 1 < texts_.size())) {
    if (arena_ + 1 == texts_.size()) arena_ = SIZE_MAX;
    texts_.pop_back();
  }
  Checked(count);
  Changed();
}

void EntryList::ReleaseSpareRows() noexcept {
  // A copy of the rows would briefly need them twice; up to an eighth spare
  // is cheaper to keep.
  if (rows_.capacity() - rows_.size() <= rows_.capacity() / 8) return;
  try {
    rows_.shrink_to_fit();
    selected_.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    // Keeping the room is harmless: the rows are complete either way.
  }
}

namespace {

// Grows a vector's room geometrically, so that the next push_back cannot throw.
template <class Vector>
void RoomForOneMore(Vector& vector) {
  if (vector.size() == vector.capacity()) vector.reserve(std::max<std::size_t>(16, 2 * vector.size()));
}

}  // namespace

void EntryList::PrepareOneMoreRow(std::size_t text) {
  RoomForOneMore(rows_);
  RoomForOneMore(selected_);
  if (segments_.empty() || segments_.back().text != text) RoomForOneMore(segments_);
}

void EntryList::AddRow(std::size_t text, const RowRef& row) {
  // Nothing here allocates: PrepareOneMoreRow made the room.
  if (segments_.empty() || segments_.back().text != text) segments_.push_back({rows_.size(), text});
  rows_.push_back(row);
  selected_.push_back(0);
  Checked(rows_.size() - 1);
  Changed();
}

void EntryList::DropUnusedArena() noexcept {
  const bool lastIsUnused = !texts_.empty() && (segments_.empty() || segments_.back().text + 1 < texts_.size());
  if (lastIsUnused && arena_ + 1 == texts_.size()) {
    texts_.pop_back();
    arena_ = SIZE_MAX;
  }
}

void EntryList::Append(std::string_view targetIP, std::string_view sourceDomain) {
  // Fields may be views of this list's own rows, which growing the arena
  // would move: copy those first.
  const auto inArena = [this](std::string_view field) {
    if (arena_ == SIZE_MAX || field.empty()) return false;
    const std::string& arena = *texts_[arena_];
    return field.data() >= arena.data() && field.data() < arena.data() + arena.size();
  };
  if (inArena(targetIP) || inArena(sourceDomain)) {
    const std::string ip(targetIP), domain(sourceDomain);
    Append(ip, domain);
    return;
  }
  const std::size_t length = targetIP.size() + sourceDomain.size();
  if (!FitsOneText(length)) throw std::length_error("Entry too long");
  if (arena_ == SIZE_MAX || arena_ != texts_.size() - 1 || !FitsOneText(texts_[arena_]->size() + length)) {
    // An arena that stays empty when memory runs out below is harmless: it
    // is the last text, and the next row goes there.
    DropUnusedArena();
    texts_.push_back(std::make_unique<std::string>());
    arena_ = texts_.size() - 1;
  }
  std::string& arena = *texts_[arena_];
  if (arena.capacity() - arena.size() < length)
    arena.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(kMaxTextBytes, std::max(arena.size() + length, 2 * arena.capacity()))));
  PrepareOneMoreRow(arena_);

  const auto ipOffset = static_cast<std::uint32_t>(arena.size());
  arena.append(targetIP);
  arena.append(sourceDomain);
  AddRow(arena_, {ipOffset, static_cast<std::uint32_t>(targetIP.size()),
                  static_cast<std::uint32_t>(ipOffset + targetIP.size()),
                  static_cast<std::uint32_t>(sourceDomain.size())});
}

void EntryList::AppendRows(EntryList&& rows) {
  if (rows.rows_.empty()) return;
  // All the room first; nothing after it allocates.
  texts_.reserve(texts_.size() + rows.texts_.size());
  segments_.reserve(segments_.size() + rows.segments_.size());
  rows_.reserve(rows_.size() + rows.rows_.size());
  selected_.reserve(selected_.size() + rows.selected_.size());

  DropUnusedArena();  // the new texts come after it
  const std::size_t firstText = texts_.size(), firstRow = rows_.size();
  for (std::unique_ptr<std::string>& text : rows.texts_) texts_.push_back(std::move(text));
  for (const Segment& segment : rows.segments_)
    segments_.push_back({firstRow + segment.firstRow, firstText + segment.text});
  rows_.insert(rows_.end(), rows.rows_.begin(), rows.rows_.end());
  selected_.insert(selected_.end(), rows.selected_.begin(), rows.selected_.end());
  // Typed rows go on into the arena of the new rows, now the last text.
  arena_ = rows.arena_ == SIZE_MAX ? SIZE_MAX : firstText + rows.arena_;
  rows.Clear();
  Checked(firstRow);
  Changed();
}

void EntryList::ReplaceRows(EntryList&& rows) noexcept {
  texts_.swap(rows.texts_);
  segments_.swap(rows.segments_);
  rows_.swap(rows.rows_);
  selected_.swap(rows.selected_);
  std::swap(arena_, rows.arena_);
  rows.Clear();
  ++replacements_;
  Checked(0);
  Changed();
}

bool EntryList::KeepRowsInOrder(const std::vector<std::uint32_t>& order, std::span<unsigned char> scratch) {
  if (segments_.empty() || order.empty()) return false;
  const std::size_t text = segments_.front().text;
  for (const Segment& segment : segments_)
    if (segment.text != text) return false;
  selected_.reserve(order.size());  // no room is added when rows only go
  // The new rows go into the scratch memory when it has room (and are then
  // copied over the rows in their own room: no fresh pages at all), else
  // into fresh memory. Two threads gather a half each, so that fresh pages
  // are first touched by both at once.
  const std::size_t bytes = order.size() * sizeof(RowRef);
  const bool inScratch = order.size() <= rows_.size() && scratch.size() >= bytes;
  RowVector fresh;
  if (!inScratch) fresh.resize(order.size());
  unsigned char* const gathered = inScratch ? scratch.data() : reinterpret_cast<unsigned char*>(fresh.data());
  SplitInTwoHalves(order.size(), [&](int, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      std::memcpy(gathered + i * sizeof(RowRef), &rows_.at(order[i]), sizeof(RowRef));
  });
  // Nothing below allocates: the rows and flags shrink in their own room.
  if (inScratch) {
    rows_.resize(order.size());
    std::memcpy(rows_.data(), gathered, bytes);
  } else {
    rows_.swap(fresh);
  }
  segments_.resize(1);
  segments_.front().firstRow = 0;
  selected_.assign(rows_.size(), 0);
  ++replacements_;
  Checked(0);
  Changed();
  return true;
}

void EntryList::KeepAdoptedText(std::unique_ptr<std::string> text, std::size_t before) {
  if (rows_.size() > before) {
    try {
      texts_.reserve(texts_.size() + 1);
      segments_.reserve(segments_.size() + 1);
      selected_.resize(rows_.size());
    } catch (...) {
      rows_.resize(before);  // shrinking: nothing is allocated
      selected_.resize(before);
      throw;
    }
    // Nothing below allocates.
    DropUnusedArena();
    segments_.push_back({before, texts_.size()});
    texts_.push_back(std::move(text));
  }
  ReleaseSpareRows();
  Checked(before);
  Changed();
}

std::size_t EntryList::SegmentOf(std::size_t row) const {
  // Segments are few (one per file read or run of typed rows).
  const auto after = std::upper_bound(
      segments_.begin(), segments_.end(), row,
      [](std::size_t r, const Segment& segment) { return r < segment.firstRow; });
  return after == segments_.begin() ? 0 : static_cast<std::size_t>(after - segments_.begin()) - 1;
}

const std::string& EntryList::TextOf(std::size_t row) const { return *texts_[segments_[SegmentOf(row)].text]; }

HostsEntry EntryList::Row(std::size_t index) const {
  return HostsEntry{std::string(TargetIP(index)), std::string(SourceDomain(index))};
}

std::string_view EntryList::TargetIP(std::size_t index) const {
  const RowRef& row = rows_.at(index);
  return std::string_view(TextOf(index)).substr(row.ipOffset, row.ipLength);
}

std::string_view EntryList::SourceDomain(std::size_t index) const {
  const RowRef& row = rows_.at(index);
  return std::string_view(TextOf(index)).substr(row.domainOffset, row.domainLength);
}

void EntryList::SetSelected(std::size_t index, bool selected) {
  selected_.at(index) = selected ? 1 : 0;
  Changed();
}

void EntryList::SetSelectedRange(std::size_t first, std::size_t last, bool selected) {
  if (rows_.empty() || first > last || first >= rows_.size()) return;
  last = std::min(last, rows_.size() - 1);
  std::fill(selected_.begin() + static_cast<std::ptrdiff_t>(first),
            selected_.begin() + static_cast<std::ptrdiff_t>(last) + 1, selected ? 1 : 0);
  Changed();
}

void EntryList::SelectAll() {
  std::fill(selected_.begin(), selected_.end(), 1);
  Changed();
}

void EntryList::DeselectAll() {
  if (rows_.empty()) return;
  std::fill(selected_.begin(), selected_.end(), 0);
  Changed();
}

void EntryList::InvertSelection() {
  for (std::uint8_t& selected : selected_) selected ^= 1;
  Changed();
}

std::size_t EntryList::SelectedCount() const {
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), 1));
}

void EntryList::DeleteSelected() {
  // Compacts the rows in one pass, keeping the order of those that stay; each
  // segment keeps its text and gets its new first row.
  std::vector<Segment> segments;
  segments.reserve(segments_.size());  // nothing below may fail halfway
  std::size_t kept = 0;
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    const std::size_t end = s + 1 < segments_.size() ? segments_[s + 1].firstRow : rows_.size();
    const std::size_t first = kept;
    for (std::size_t i = segments_[s].firstRow; i < end; ++i) {
      if (selected_[i]) continue;
      rows_[kept] = rows_[i];
      selected_[kept] = 0;
      ++kept;
    }
    if (kept > first) segments.push_back({first, segments_[s].text});
  }
  rows_.resize(kept);
  selected_.resize(kept);
  segments_ = std::move(segments);
  DropUnusedTexts();
  Checked(0);
  Changed();
}

void EntryList::DropUnusedTexts() noexcept {
  // In place, in one pass: the segments name their texts in increasing
  // order, so each kept text's new number is known when it is reached.
  const std::size_t count = texts_.size();
  std::size_t kept = 0, s = 0;
  std::size_t arena = SIZE_MAX;
  for (std::size_t t = 0; t < count; ++t) {
    const bool used = s < segments_.size() && segments_[s].text == t;
    // The arena stays while it is the last text, where typed rows go on.
    const bool lastArena = t == arena_ && t + 1 == count;
    if (!used && !lastArena) continue;
    if (used) segments_[s++].text = kept;
    if (t == arena_) arena = kept;
    if (kept != t) texts_[kept] = std::move(texts_[t]);
    ++kept;
  }
  texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(kept), texts_.end());
  arena_ = arena;
}

void EntryList::CheckInvariantsFrom(std::size_t firstNewRow) const {
  const auto broken = [](const char* rule) { throw std::logic_error(std::string("EntryList: ") + rule); };
  if (selected_.size() != rows_.size()) broken("one selected flag per row");
  if (segments_.empty() != rows_.empty()) broken("segments exactly when there are rows");
  if (!segments_.empty() && segments_.front().firstRow != 0) broken("the first segment starts at row 0");
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    const Segment& segment = segments_[s];
    const std::size_t end = s + 1 < segments_.size() ? segments_[s + 1].firstRow : rows_.size();
    if (segment.firstRow >= end) broken("every segment holds a row");
    if (segment.text >= texts_.size()) broken("a segment names a text");
    if (s > 0 && segment.text <= segments_[s - 1].text) broken("segments name their texts in increasing order");
    const std::string& text = *texts_[segment.text];
    for (std::size_t row = std::max(segment.firstRow, firstNewRow); row < end; ++row) {
      const RowRef& ref = rows_[row];
      if (std::uint64_t{ref.ipOffset} + ref.ipLength > text.size() ||
          std::uint64_t{ref.domainOffset} + ref.domainLength > text.size())
        broken("a row's fields lie inside its text");
      if (selected_[row] > 1) broken("a selected flag is 0 or 1");
    }
  }
  for (const auto& text : texts_)
    if (!text || !FitsOneText(text->size())) broken("a text holds at most kMaxTextBytes");
  if (arena_ != SIZE_MAX && arena_ >= texts_.size()) broken("the arena is a text");
  // The texts the segments name, in increasing order, are every text but an
  // unused arena at the end.
  const std::size_t used = segments_.empty() ? 0 : segments_.back().text + 1;
  if (segments_.size() != used) broken("every text but the last is used by a segment");
  if (texts_.size() > used + 1 || (texts_.size() == used + 1 && arena_ != used))
    broken("a text no segment uses is the arena, the last text");
}

}  // namespace vantrel
