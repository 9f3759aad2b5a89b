/*
 * Reads and checks a list view's selection through the helpers of entries/selection_runs.h.
 * ControlShows probes only the rows ProbesFor picks, ReadSelection walks the selected rows with
 * LVNI_SELECTED, and ControlAnchor joins the selection mark and focused row.
 */
#include "win32/list_view_selection.h"

#include <commctrl.h>

namespace vantrel::win32 {

bool ControlShows(HWND list, std::size_t selectedCount, const RowRuns& runs) {
  // A count that differs from the runs' rows settles the answer without one more message.
  if (selectedCount != RowsIn(runs)) return false;
  const auto count = static_cast<std::size_t>(ListView_GetItemCount(list));
  for (const RowProbe& probe : ProbesFor(runs, count)) {
    const bool selected =
        (ListView_GetItemState(list, static_cast<int>(probe.row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (selected != probe.selected) return false;
  }
  return true;
}

RowRuns ReadSelection(HWND list, std::size_t selectedCount) {
  // The lambda starts after row `after`; -1 asks for the first selected row.
  return ReadRuns([list](long long after) { return ListView_GetNextItem(list, static_cast<int>(after), LVNI_SELECTED); },
                  selectedCount, static_cast<std::size_t>(ListView_GetItemCount(list)));
}

std::optional<RowRun> ControlAnchor(HWND list) {
  return AnchorRun(ListView_GetSelectionMark(list), ListView_GetNextItem(list, -1, LVNI_FOCUSED),
                   static_cast<std::size_t>(ListView_GetItemCount(list)));
}

}  // namespace vantrel::win32
