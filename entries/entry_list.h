#pragma once
// The editor's one document: ordered rows with a selected flag each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "entries/hosts_entry.h"
#include "entries/split_work.h"
#include "entries/uninitialized_allocator.h"

namespace vantrel {

class EntryList {
 public:
  // Called once per change outside a bracket, and once when the outermost
  // bracket closes: the view redraws from the rows as they are then.
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  void Clear();
  // Appends a row, copying its text. Either the row is added or, when memory
  // runs out, the list stays as it was.
  void Append(std::string_view targetIP, std::string_view sourceDomain);

  // Room for `rows` more rows holding `textBytes` bytes of copied text, so
  // that appending them grows nothing step by step.
  void Reserve(std::size_t rows, std::size_t textBytes);

  // Takes every row of `rows` (built aside, so that a failure while building
  // them changed nothing here), in one step that cannot fail halfway: the
  // list either gains them all or stays as it was. `rows` is empty afterwards.
  void AppendRows(EntryList&& rows);
  // Puts the rows of `rows` in the place of this list's own, which go; this
  // cannot fail. `rows` is empty afterwards.
  void ReplaceRows(EntryList&& rows) noexcept;

  // Makes the rows `order` (row numbers of this list) the whole list, in that
  // order, none selected, when every row lies in one text: the rows keep
  // pointing into it, so no text is copied. The new rows are made aside
  // first, in `scratch` when it has room for them (memory already in use
  // costs no fresh pages); when memory runs out, the list stays as it was.
  // Returns false, changing nothing, when the rows lie in more than one text.
  bool KeepRowsInOrder(const std::vector<std::uint32_t>& order, std::span<unsigned char> scratch = {});

  // Takes over a whole text and appends `rowCount` rows lying in it, in one
  // go: split(text, append) calls append(targetIP, sourceDomain) once per row
  // with views into the kept text.
  template <class Split>
  void AdoptRows(std::string&& text, std::size_t rowCount, Split&& split) {
    Reserve(rowCount, 0);
    const std::string_view kept = AdoptText(std::move(text));
    split(kept, [this](std::string_view targetIP, std::string_view sourceDomain) {
      AppendAdopted(targetIP, sourceDomain);
    });
  }

  std::size_t Count() const { return rows_.size(); }
  // How many times the rows were replaced as a whole (cleared, replaced or
  // kept in a new order), so that a view can tell that from rows added to
  // or removed from those it shows.
  std::uint64_t Replacements() const { return replacements_; }
  HostsEntry Row(std::size_t index) const;
  std::string_view TargetIP(std::size_t index) const;
  std::string_view SourceDomain(std::size_t index) const;

  // Calls visit(targetIP, sourceDomain) for every row in list order, in one
  // pass over the texts (no per-row lookup).
  template <class Visit>
  void ForEachRow(Visit&& visit) const {
    ForEachRowIn(0, rows_.size(), visit);
  }
  // The same for rows [begin, end).
  template <class Visit>
  void ForEachRowIn(std::size_t begin, std::size_t end, Visit&& visit) const {
    end = std::min(end, rows_.size());
    for (std::size_t s = SegmentOf(begin); s < segments_.size() && begin < end; ++s) {
      const char* text = texts_[segments_[s].text]->data();
      const std::size_t segmentEnd =
          std::min(end, s + 1 < segments_.size() ? segments_[s + 1].firstRow : rows_.size());
      for (; begin < segmentEnd; ++begin) {
        const RowRef& row = rows_[begin];
        visit(std::string_view(text + row.ipOffset, row.ipLength),
              std::string_view(text + row.domainOffset, row.domainLength));
      }
    }
  }

  bool IsSelected(std::size_t index) const { return selected_.at(index) != 0; }
  void SetSelected(std::size_t index, bool selected);
  // Rows first..last inclusive, as the list view reports a range.
  void SetSelectedRange(std::size_t first, std::size_t last, bool selected);
  void SelectAll();
  // Flips the selected flag of every row.
  void InvertSelection();
  std::size_t SelectedCount() const;
  void DeleteSelected();

  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

 private:
  // The hosts text reader hands whole file texts to the list, whose rows
  // then point into them instead of holding copies.
  friend void AdoptHostsText(std::string&& text, EntryList& list);
  friend void AppendHostsText(std::string_view text, EntryList& list);

  // Gives back the room that a generous Reserve left unused, when that is
  // worth a copy of the rows; room never used costs no memory pages.
  void ReleaseSpareRows() noexcept;
  // Takes back the rows from `count` on, which a read that failed halfway
  // had added, and the text it adopted for them.
  void DropRowsFrom(std::size_t count);
  // Takes over a whole text so that rows can point into it: returns the kept
  // text, whose bytes stay put.
  std::string_view AdoptText(std::string&& text);
  // Appends a row whose fields lie inside the text adopted last; the same
  // all-or-nothing rule as Append.
  void AppendAdopted(std::string_view targetIP, std::string_view sourceDomain);
  // Appends the rows that split(kept, add) hands to add(targetIP,
  // sourceDomain), views into the text adopted last, written straight into
  // room for about `room` rows: no per-row bookkeeping, as a read of a large
  // file wants. When memory runs out, the rows added so far stay, and the
  // caller takes them back with DropRowsFrom.
  template <class Split>
  void AppendAdoptedRows(std::size_t room, Split&& split);
  // The same in two parts that two threads read at once: split(part, kept,
  // add) hands the first part's rows (part == 0), then the second's, with
  // room for `room0` and `room1` rows. Returns false, adding nothing, when a
  // part had more rows than its room.
  template <class Split>
  bool AppendAdoptedRowsInTwoParts(std::size_t room0, std::size_t room1, Split&& split);

  // Offsets into the text of the row's segment.
  struct RowRef {
    std::uint32_t ipOffset;
    std::uint32_t ipLength;
    std::uint32_t domainOffset;
    std::uint32_t domainLength;
  };
  // Rows from firstRow up to the next segment's firstRow point into one text.
  struct Segment {
    std::size_t firstRow;
    std::size_t text;
  };

  void Changed();
  // A row pointing into `text` at the two fields.
  static RowRef RefTo(const char* text, std::string_view targetIP, std::string_view sourceDomain) {
    return {static_cast<std::uint32_t>(targetIP.data() - text), static_cast<std::uint32_t>(targetIP.size()),
            static_cast<std::uint32_t>(sourceDomain.data() - text), static_cast<std::uint32_t>(sourceDomain.size())};
  }
  // After rows from `before` on were written into the text adopted last:
  // their flags and segment, and the change.
  void FinishAdoptedRows(std::size_t before);
  // The segment that holds `row` (the first one for an empty list).
  std::size_t SegmentOf(std::size_t row) const;
  const std::string& TextOf(std::size_t row) const;
  // Makes sure one more row (in the segment of `text`) can be added without
  // any allocation, so that adding it cannot fail halfway.
  void PrepareOneMoreRow(std::size_t text);
  void AddRow(std::size_t text, const RowRef& row);
  void DropUnusedTexts();

  std::vector<std::unique_ptr<std::string>> texts_;
  std::vector<Segment> segments_;
  std::size_t arena_ = SIZE_MAX;    // the text that copied rows go to, when it is the last
  std::size_t adopted_ = SIZE_MAX;  // the text adopted last
  using RowVector = std::vector<RowRef, UninitializedAllocator<RowRef>>;
  RowVector rows_;
  std::vector<std::uint8_t> selected_;
  int updateDepth_ = 0;
  std::uint64_t replacements_ = 0;
  std::function<void()> onChanged_;
};

template <class Split>
void EntryList::AppendAdoptedRows(std::size_t room, Split&& split) {
  const std::size_t before = rows_.size();
  const char* const base = texts_.at(adopted_)->data();
  if (segments_.empty() || segments_.back().text != adopted_) segments_.reserve(segments_.size() + 1);
  rows_.resize(before + std::max<std::size_t>(room, 1));  // left unwritten until a row goes there
  RowRef* next = rows_.data() + before;
  RowRef* limit = rows_.data() + rows_.size();
  split(std::string_view(*texts_[adopted_]), [&](std::string_view targetIP, std::string_view sourceDomain) {
    if (next == limit) {  // more lines than counted (lone CRs among LFs)
      const std::size_t used = rows_.size();
      rows_.resize(2 * used);
      next = rows_.data() + used;
      limit = rows_.data() + rows_.size();
    }
    *next++ = RefTo(base, targetIP, sourceDomain);
  });
  rows_.resize(static_cast<std::size_t>(next - rows_.data()));  // shrinking: nothing is allocated
  FinishAdoptedRows(before);
}

template <class Split>
bool EntryList::AppendAdoptedRowsInTwoParts(std::size_t room0, std::size_t room1, Split&& split) {
  const std::size_t before = rows_.size();
  const char* const base = texts_.at(adopted_)->data();
  const std::string_view kept(*texts_[adopted_]);
  if (segments_.empty() || segments_.back().text != adopted_) segments_.reserve(segments_.size() + 1);
  rows_.resize(before + room0 + room1);  // left unwritten; each thread first touches its own part
  RowRef* const starts[2] = {rows_.data() + before, rows_.data() + before + room0};
  RowRef* const limits[2] = {starts[1], starts[1] + room1};
  std::size_t counts[2] = {0, 0};
  bool overflowed[2] = {false, false};
  const auto fill = [&](int part) {
    RowRef* next = starts[part];
    split(part, kept, [&](std::string_view targetIP, std::string_view sourceDomain) {
      if (next == limits[part]) {
        overflowed[part] = true;
        return;
      }
      *next++ = RefTo(base, targetIP, sourceDomain);
    });
    counts[part] = static_cast<std::size_t>(next - starts[part]);
  };
  SplitInTwoParts(room0 + room1, room0, [&](int part, std::size_t, std::size_t) { fill(part); });
  if (overflowed[0] || overflowed[1]) {
    rows_.resize(before);
    return false;
  }
  if (counts[1] > 0) std::memmove(starts[0] + counts[0], starts[1], counts[1] * sizeof(RowRef));
  rows_.resize(before + counts[0] + counts[1]);  // shrinking: nothing is allocated
  FinishAdoptedRows(before);
  return true;
}

// RAII bulk-change bracket.
class UpdateBracket {
 public:
  explicit UpdateBracket(EntryList& list) : list_(list) { list_.BeginUpdate(); }
  ~UpdateBracket() { list_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  EntryList& list_;
};

// The count label's words: "1 entry", "0 entries", "1000 entries". Formatted
// in place, without memory, so the label can always follow the rows.
class EntryCountText {
 public:
  // Room for the largest count's digits, " entries" and the NUL.
  static constexpr std::size_t kCapacity = 32;

  explicit EntryCountText(std::size_t count) noexcept;
  std::string_view View() const noexcept { return {text_, length_}; }
  const char* CStr() const noexcept { return text_; }

 private:
  char text_[kCapacity] = {};
  std::size_t length_ = 0;
};

}  // namespace vantrel
