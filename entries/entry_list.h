#pragma once
// The editor's one document: ordered rows with a selected flag each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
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

  // Row fields are addressed by 32-bit offsets into their text (RowRef), so
  // one text holds at most this many bytes: a field may end at the text's
  // very end, an offset of UINT32_MAX.
  static constexpr std::uint64_t kMaxTextBytes = UINT32_MAX;
  static constexpr bool FitsOneText(std::uint64_t bytes) { return bytes <= kMaxTextBytes; }

  void Clear();

  // The ways rows come in. Each adds all its rows or, when memory runs out,
  // leaves the list as it was.
  //
  // One row, its text copied.
  void Append(std::string_view targetIP, std::string_view sourceDomain);
  // Room for `rows` more rows holding `textBytes` bytes of copied text, so
  // that appending them grows nothing step by step.
  void Reserve(std::size_t rows, std::size_t textBytes);

  // How AdoptRows reads a text: the rows of its part before `cut`, in room
  // for `rows` rows, and, when `cut` lies inside the text, at the same time on
  // a second thread those of the rest, in room for `rowsAfterCut`.
  struct AdoptRoom {
    std::size_t rows = 0;
    std::size_t cut = SIZE_MAX;
    std::size_t rowsAfterCut = 0;
  };
  // Takes over a whole text, whose bytes then stay put, and appends the rows
  // lying in it, without copying them: split(lines, add) calls
  // add(targetIP, sourceDomain) once per row of `lines` (the kept text or a
  // part of it, as `room` says), with views into it, in text order. The rows
  // are written straight into the room made, without per-row bookkeeping, as
  // a read of a large file wants; more rows than that make it grow (a part
  // with more rows than its room is read again, with the rest, on one
  // thread). The text goes again when no row points into it. Throws
  // std::length_error, changing nothing, for a text beyond kMaxTextBytes.
  template <class Split>
  void AdoptRows(std::string&& text, AdoptRoom room, Split&& split);

  // Takes every row of `rows` (built aside, so that a failure while building
  // them changed nothing here), in one step that cannot fail halfway. `rows`
  // is empty afterwards.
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

  // Throws std::logic_error naming the first rule of the bookkeeping below
  // that the list breaks. Builds without NDEBUG, and those made with
  // VANTREL_CHECK_INVARIANTS (the sanitizer and fuzz builds), run it after
  // every change of the rows; the tests also call it themselves.
  void CheckInvariants() const { CheckInvariantsFrom(0); }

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
  // Every row's flag, 0 or 1, in row order; valid until the rows change.
  std::span<const std::uint8_t> SelectedFlags() const { return selected_; }
  void SetSelected(std::size_t index, bool selected);
  // Rows first..last inclusive, as the list view reports a range.
  void SetSelectedRange(std::size_t first, std::size_t last, bool selected);
  // The selection commands' work: selected flags only, one change notice
  // each (none for deselecting an empty list).
  void SelectAll();
  void DeselectAll();
  // Flips the selected flag of every row.
  void InvertSelection();
  std::size_t SelectedCount() const;
  void DeleteSelected();

  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

 private:
  // A copying read adds its rows one by one and takes them back itself when
  // it fails halfway.
  friend void AppendHostsText(std::string_view text, EntryList& list);

  // Gives back the room that a generous Reserve left unused, when that is
  // worth a copy of the rows; room never used costs no memory pages.
  void ReleaseSpareRows() noexcept;
  // Takes back the rows from `count` on, which a read that failed halfway
  // had added, and the texts that only they used.
  void DropRowsFrom(std::size_t count);

  // AdoptRows' steps: the rows of a text about to be kept, written into room
  // made for them (one thread, or two parts at once, which returns false,
  // adding nothing, when a part had more rows than its room); then the text
  // kept with them, or let go when none points into it.
  template <class Split>
  void FillRows(std::string_view kept, std::size_t room, Split& split);
  template <class Split>
  bool FillRowsInTwoParts(std::string_view kept, const AdoptRoom& room, Split& split);
  void KeepAdoptedText(std::unique_ptr<std::string> text, std::size_t before);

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
  // The segment that holds `row` (the first one for an empty list).
  std::size_t SegmentOf(std::size_t row) const;
  const std::string& TextOf(std::size_t row) const;
  // Makes sure one more row (in the segment of `text`) can be added without
  // any allocation, so that adding it cannot fail halfway.
  void PrepareOneMoreRow(std::size_t text);
  void AddRow(std::size_t text, const RowRef& row);
  // Lets the last text go when it is an arena that no row uses, before a
  // text that rows will use comes after it.
  void DropUnusedArena() noexcept;
  // Lets go the texts that no row uses any more, but for the arena while it
  // is the last text; allocates nothing.
  void DropUnusedTexts() noexcept;
  // The rules below, the rows only from `firstNewRow` on (the others were
  // checked when they came in).
  void CheckInvariantsFrom(std::size_t firstNewRow) const;
  // After a change of the rows: CheckInvariantsFrom where the build checks.
  void Checked(std::size_t firstNewRow) const;

  // The bookkeeping, whose rules CheckInvariants checks:
  // - rows_ and selected_ have one entry per row; a flag is 0 or 1.
  // - segments_ cut the rows into runs that each point into one text:
  //   segments_[s] holds rows [firstRow, next segment's firstRow or the
  //   end). The first starts at row 0, each holds at least one row, and
  //   there is none when there are no rows.
  // - The segments name their texts in increasing order: a text's rows are
  //   one run, and the texts_ lie in the order of their rows.
  // - texts_ own the bytes the rows point into, each at most kMaxTextBytes
  //   (so a RowRef reaches all of it); a text's bytes never move while a row
  //   points into it, except the arena's, which rows address by offset only.
  //   Every row's two fields lie inside the text of its segment.
  // - Every text is used by a segment, except the last one when it is the
  //   arena (made before the rows it is for, or whose rows were deleted).
  // - arena_ is SIZE_MAX or a text; Append copies into it while it is the
  //   last text, and starts a new one otherwise.
  std::vector<std::unique_ptr<std::string>> texts_;
  std::vector<Segment> segments_;
  std::size_t arena_ = SIZE_MAX;  // the text that copied rows go to, when it is the last
  using RowVector = std::vector<RowRef, UninitializedAllocator<RowRef>>;
  RowVector rows_;
  std::vector<std::uint8_t> selected_;
  int updateDepth_ = 0;
  std::uint64_t replacements_ = 0;
  std::function<void()> onChanged_;
};

template <class Split>
void EntryList::AdoptRows(std::string&& text, AdoptRoom room, Split&& split) {
  if (!FitsOneText(text.size())) throw std::length_error("Text too long");
  // Kept aside until its rows are in: a text without rows never joins.
  auto kept = std::make_unique<std::string>(std::move(text));
  const std::size_t before = rows_.size();
  try {
    if (room.cut >= kept->size() || !FillRowsInTwoParts(*kept, room, split))
      FillRows(*kept, room.rows + room.rowsAfterCut, split);
  } catch (...) {
    rows_.resize(before);  // shrinking: nothing is allocated
    throw;
  }
  KeepAdoptedText(std::move(kept), before);
}

template <class Split>
void EntryList::FillRows(std::string_view kept, std::size_t room, Split& split) {
  const std::size_t before = rows_.size();
  const char* const base = kept.data();
  rows_.resize(before + std::max<std::size_t>(room, 1));  // left unwritten until a row goes there
  RowRef* next = rows_.data() + before;
  RowRef* limit = rows_.data() + rows_.size();
  split(kept, [&](std::string_view targetIP, std::string_view sourceDomain) {
    if (next == limit) {  // more lines than counted (lone CRs among LFs)
      const std::size_t used = rows_.size();
      rows_.resize(2 * used);
      next = rows_.data() + used;
      limit = rows_.data() + rows_.size();
    }
    *next++ = RefTo(base, targetIP, sourceDomain);
  });
  rows_.resize(static_cast<std::size_t>(next - rows_.data()));  // shrinking: nothing is allocated
}

template <class Split>
bool EntryList::FillRowsInTwoParts(std::string_view kept, const AdoptRoom& room, Split& split) {
  const std::size_t before = rows_.size();
  const char* const base = kept.data();
  const std::size_t room0 = room.rows, room1 = room.rowsAfterCut;
  const std::string_view parts[2] = {kept.substr(0, room.cut), kept.substr(room.cut)};
  rows_.resize(before + room0 + room1);  // left unwritten; each thread first touches its own part
  RowRef* const starts[2] = {rows_.data() + before, rows_.data() + before + room0};
  RowRef* const limits[2] = {starts[1], starts[1] + room1};
  std::size_t counts[2] = {0, 0};
  bool overflowed[2] = {false, false};
  const auto fill = [&](int part) {
    RowRef* next = starts[part];
    split(parts[part], [&](std::string_view targetIP, std::string_view sourceDomain) {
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

}  // namespace vantrel
