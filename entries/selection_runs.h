#pragma once
// The selection as runs of rows, and what a view needs to keep a list
// control's own record of selected rows equal to the entry list's flags:
// which rows to set in the control, which rows to ask about to learn whether
// its record is a given set of runs, and which records a gesture may have
// left. The control's messages are the view's; everything here is decided
// from numbers alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel {

// Rows first..last, both included.
struct RowRun {
  std::size_t first;
  std::size_t last;
  bool operator==(const RowRun&) const = default;
};
// Ascending, neither overlapping nor touching.
using RowRuns = std::vector<RowRun>;

// The runs of the rows whose flag is nonzero.
RowRuns RunsOf(std::span<const std::uint8_t> flags);
// The rows of both, as runs.
RowRuns Union(const RowRuns& runs, RowRun extra);
std::size_t RowsIn(const RowRuns& runs);

// A range of rows as a control reports it (first and last, both included),
// among `rowCount` rows: nothing when it is reversed or lies wholly outside
// the rows; rows beyond the last are cut off.
std::optional<RowRun> ReportedRange(long long first, long long last, std::size_t rowCount);

// Where a Shift gesture selects: from the selection mark to the focused row,
// or the focused row alone when there is no mark among the rows. Nothing
// without a focused row.
std::optional<RowRun> AnchorRun(long long mark, long long focused, std::size_t rowCount);

// The control's selections that a gesture may have left, most likely first:
// the record kept from its notices (all of them arrived; absent when the view
// keeps none), the anchor run alone (a Shift gesture, whose one-row ranges
// Wine's control does not report), the record with the anchor run added
// (Ctrl+Shift). Duplicates are left out.
std::vector<RowRuns> CandidateSelections(const std::optional<RowRuns>& recorded, std::optional<RowRun> anchor);

// What to ask a control, besides its selected count, to learn whether its
// selection is `runs`: each probe's row must be selected or not as it says,
// and the count must be RowsIn(runs).
//
// A few rows are asked one by one, and then no row outside can be selected.
// Otherwise each run's first and last row and the rows just outside it: a
// selection that differs from the runs by one range of rows set, cleared,
// flipped or made the whole selection, or by one row, changes the count or
// one of those rows. That is every change one gesture makes (a Shift range,
// a click, Ctrl+click or Space, a drag, all or none), and it costs a message
// per probe whatever the gaps between the runs, where asking the control for
// the next selected row costs Wine's control a step per row. (The rows just
// outside also catch a run grown at an edge that lost a row within.)
struct RowProbe {
  std::size_t row;
  bool selected;
  bool operator==(const RowProbe&) const = default;
};
constexpr std::size_t kRowsAskedOneByOne = 64;
std::vector<RowProbe> ProbesFor(const RowRuns& runs, std::size_t rowCount);

// How to make a control's record of selected rows equal to `flags`, with the
// fewest messages: set only the rows where its record (when the view knows
// it) differs, or first select or clear every row at once and then set the
// rows that differ from that.
enum class PushStart { kRecord, kSelectAll, kClearAll };
PushStart ChoosePushStart(std::span<const std::uint8_t> flags, std::size_t selectedCount,
                          std::optional<std::span<const std::uint8_t>> record);

// Calls set(run, selected) for every run of rows whose flag differs from
// where the push starts (`record`, which must then hold a flag per row, or
// all or none), with the flag those rows must get. Allocates nothing.
template <class Set>
void ForEachRunToPush(std::span<const std::uint8_t> flags, PushStart start,
                      std::span<const std::uint8_t> record, Set&& set) {
  const auto from = [&](std::size_t row) -> bool {
    switch (start) {
      case PushStart::kRecord: return record[row] != 0;
      case PushStart::kSelectAll: return true;
      case PushStart::kClearAll: break;
    }
    return false;
  };
  std::size_t row = 0;
  while (row < flags.size()) {
    const bool wanted = flags[row] != 0;
    if (wanted == from(row)) {
      ++row;
      continue;
    }
    const std::size_t first = row;
    while (row + 1 < flags.size() && (flags[row + 1] != 0) == wanted && from(row + 1) != wanted) ++row;
    set(RowRun{first, row}, wanted);
    ++row;
  }
}

// Gathers the rows a control names one after the other (next(after) gives
// the selected row after `after`, -1 to start, or a negative number when
// there is none) into runs. The control is trusted no further than its
// selected count: the reading stops at a row that is not after the one
// before it or lies outside the rows, and after `selectedCount` rows.
template <class Next>
RowRuns ReadRuns(Next&& next, std::size_t selectedCount, std::size_t rowCount) {
  RowRuns runs;
  long long after = -1;
  for (std::size_t read = 0; read < selectedCount; ++read) {
    const long long row = next(after);
    if (row <= after || row < 0 || static_cast<unsigned long long>(row) >= rowCount) break;
    const auto at = static_cast<std::size_t>(row);
    if (!runs.empty() && runs.back().last + 1 == at) {
      runs.back().last = at;
    } else {
      runs.push_back({at, at});
    }
    after = row;
  }
  return runs;
}

}  // namespace vantrel
