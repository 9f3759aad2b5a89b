/*
 * Converts per-row selected flags into ascending runs of rows and plans the messages a view sends
 * to a list control. Ranges and anchors that the control reports become runs. Those runs, together
 * with a recorded selection, give the candidate selections a gesture may have left. Each candidate
 * then yields the rows to probe, and the flags decide where a push of the selection starts. Every
 * function works from its arguments alone and shares no state.
 */
#include "entries/selection_runs.h"

#include <algorithm>
#include <cstring>

namespace vantrel {

RowRuns RunsOf(std::span<const std::uint8_t> flags) {
  RowRuns runs;
  const std::uint8_t* const begin = flags.data();
  const std::uint8_t* const end = begin + flags.size();
  const std::uint8_t* at = begin;
  while (at != end) {
    // memchr finds the next selected row at memory speed; the run then goes
    // on while rows stay selected.
    const auto* first = static_cast<const std::uint8_t*>(std::memchr(at, 1, static_cast<std::size_t>(end - at)));
    if (first == nullptr) break;
    // The run ends just before the next zero flag, or at the last row when no zero follows. For
    // flags 0,1,1,0, first is row 1 and last points at row 3, which gives the run {1,2}.
    const std::uint8_t* last = std::find(first, end, std::uint8_t{0});
    runs.push_back({static_cast<std::size_t>(first - begin), static_cast<std::size_t>(last - begin) - 1});
    at = last;
  }
  return runs;
}

RowRuns Union(const RowRuns& runs, RowRun extra) {
  RowRuns joined;
  joined.reserve(runs.size() + 1);
  bool placed = false;
  const auto add = [&joined](RowRun run) {
    // Runs that overlap or merely touch are merged, which keeps the no-touching rule. For example,
    // {2,4} followed by {5,7} becomes {2,7}.
    if (!joined.empty() && run.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, run.last);
    } else {
      joined.push_back(run);
    }
  };
  for (const RowRun& run : runs) {
    // The extra run goes in before the first run that starts at or after it, so add sees every run
    // in ascending order of first row.
    if (!placed && extra.first <= run.first) {
      add(extra);
      placed = true;
    }
    add(run);
  }
  if (!placed) add(extra);
  return joined;
}

std::size_t RowsIn(const RowRuns& runs) {
  std::size_t rows = 0;
  for (const RowRun& run : runs) rows += run.last - run.first + 1;
  return rows;
}

std::optional<RowRun> ReportedRange(long long first, long long last, std::size_t rowCount) {
  // Taking the maximum of first and 0 before the cast means a negative first never wraps. With 10
  // rows, (-3, 2) gives {0,2}, (4, 99) gives {4,9}, and (12, 15) or (5, 3) give nothing.
  if (rowCount == 0 || first > last || last < 0 || static_cast<unsigned long long>(std::max(first, 0LL)) >= rowCount)
    return std::nullopt;
  const auto lastRow = static_cast<unsigned long long>(rowCount - 1);
  return RowRun{static_cast<std::size_t>(std::max(first, 0LL)),
                static_cast<std::size_t>(std::min(static_cast<unsigned long long>(last), lastRow))};
}

std::optional<RowRun> AnchorRun(long long mark, long long focused, std::size_t rowCount) {
  const auto inRows = [rowCount](long long row) {
    return row >= 0 && static_cast<unsigned long long>(row) < rowCount;
  };
  if (!inRows(focused)) return std::nullopt;
  const auto row = static_cast<std::size_t>(focused);
  if (!inRows(mark)) return RowRun{row, row};
  const auto markRow = static_cast<std::size_t>(mark);
  // The mark and the focused row may come in either order. Mark 7 with focused row 3 gives {3,7}.
  return RowRun{std::min(markRow, row), std::max(markRow, row)};
}

std::vector<RowRuns> CandidateSelections(const std::optional<RowRuns>& recorded, std::optional<RowRun> anchor) {
  std::vector<RowRuns> candidates;
  // A linear search is enough here, because there are at most three candidates.
  const auto add = [&candidates](RowRuns runs) {
    if (std::find(candidates.begin(), candidates.end(), runs) == candidates.end())
      candidates.push_back(std::move(runs));
  };
  if (recorded) add(*recorded);
  if (anchor) {
    add(RowRuns{*anchor});
    if (recorded) add(Union(*recorded, *anchor));
  }
  return candidates;
}

std::vector<RowProbe> ProbesFor(const RowRuns& runs, std::size_t rowCount) {
  std::vector<RowProbe> probes;
  // With 64 or fewer rows, every row is probed as selected. Because the selected count must also
  // be RowsIn(runs), no other row can be selected.
  if (RowsIn(runs) <= kRowsAskedOneByOne) {
    for (const RowRun& run : runs)
      for (std::size_t row = run.first; row <= run.last; ++row) probes.push_back({row, true});
    return probes;
  }
  probes.reserve(runs.size() * 4);
  for (const RowRun& run : runs) {
    // A gap of one row lies just outside two runs: asked once.
    if (run.first > 0 && (probes.empty() || probes.back().row != run.first - 1))
      probes.push_back({run.first - 1, false});
    probes.push_back({run.first, true});
    if (run.last != run.first) probes.push_back({run.last, true});
    if (run.last + 1 < rowCount) probes.push_back({run.last + 1, false});
  }
  return probes;
}

PushStart ChoosePushStart(std::span<const std::uint8_t> flags, std::size_t selectedCount,
                          std::optional<std::span<const std::uint8_t>> record) {
  const std::size_t count = flags.size();
  // Clamping the selected count keeps count minus selectedCount from wrapping below zero.
  selectedCount = std::min(selectedCount, count);
  // This is the number of rows to set after starting from the nearer of all and none. For example,
  // 3 selected out of 10 means clearing everything and then setting 3 rows.
  const std::size_t againstAllOrNone = std::min(selectedCount, count - selectedCount);
  // A tie, such as 5 selected out of 10, starts from clearing all.
  const PushStart allOrNone = selectedCount * 2 > count ? PushStart::kSelectAll : PushStart::kClearAll;
  if (!record || record->size() != count) return allOrNone;
  // Rows where the record differs, counted only as far as they could still
  // be fewer: a change of the rows alone (a merge, a removal) usually sends
  // nothing.
  std::size_t differing = 0;
  // The count stops one past the bound, so a record that differs widely is not scanned to its end.
  for (std::size_t row = 0; row < count && differing <= againstAllOrNone; ++row)
    if ((flags[row] != 0) != ((*record)[row] != 0)) ++differing;
  // When the record needs no more rows set than all or none would, the record wins.
  return differing <= againstAllOrNone ? PushStart::kRecord : allOrNone;
}

}  // namespace vantrel
