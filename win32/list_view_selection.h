#pragma once
// A list view's selection as runs of rows, and what can be learned of it with
// a number of messages that grows with the runs rather than the rows.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantrel::win32 {

// Rows first..last, both included.
struct RowRun {
  int first;
  int last;
  bool operator==(const RowRun&) const = default;
};
// Ascending, neither overlapping nor touching.
using RowRuns = std::vector<RowRun>;

// The runs of the rows whose flag is nonzero.
RowRuns RunsOf(std::span<const std::uint8_t> flags);
// The rows of both, as runs.
RowRuns Union(const RowRuns& runs, RowRun extra);
std::size_t RowsIn(const RowRuns& runs);

// Whether the control's `selectedCount` selected rows are exactly `runs`:
// for each run, where the next selected row after the previous run lies.
// A message a run; no row outside the runs can be selected, and the count
// leaves none inside unselected.
bool SelectionIs(HWND list, std::size_t selectedCount, const RowRuns& runs);
// The control's selection read row by row: a message per selected row.
RowRuns ReadSelection(HWND list);
// The rows from the selection mark to the focused row, where a Shift
// gesture selects; the focused row alone when there is no mark. Empty
// without a focused row.
RowRuns AnchorRun(HWND list);

}  // namespace vantrel::win32
