#pragma once
// What a list view's own record of selected rows holds, learned with a number
// of messages that grows with the runs of rows asked about rather than the
// rows (entries/selection_runs.h decides which).
#include <windows.h>

#include <cstddef>
#include <optional>

#include "entries/selection_runs.h"

namespace vantrel::win32 {

// Whether the control's `selectedCount` selected rows are `runs`, as far as
// ProbesFor tells.
bool ControlShows(HWND list, std::size_t selectedCount, const RowRuns& runs);
// The control's selection read row by row: a message per selected row (and
// Wine's control steps over the rows between them), at most as many as it
// says are selected.
RowRuns ReadSelection(HWND list, std::size_t selectedCount);
// The rows from the control's selection mark to its focused row.
std::optional<RowRun> ControlAnchor(HWND list);

}  // namespace vantrel::win32
