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

// Whether the control's `selectedCount` selected rows are exactly `runs`,
// when the count is theirs: a few rows are asked one by one, and then none
// outside can be selected; otherwise, a message a run, where the next
// selected row after the previous run lies, and then none outside is
// selected and none inside is not. (Wine's control looks for the next
// selected row one row at a time: asking for a few rows spares it a walk
// over the whole list.)
constexpr std::size_t kRowsAskedOneByOne = 64;
bool SelectionIs(HWND list, std::size_t selectedCount, const RowRuns& runs);
// The control's selection read row by row: a message per selected row.
RowRuns ReadSelection(HWND list);
// The rows from the selection mark to the focused row, where a Shift
// gesture selects; the focused row alone when there is no mark. Empty
// without a focused row.
RowRuns AnchorRun(HWND list);

}  // namespace vantrel::win32
