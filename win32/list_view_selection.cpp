#include "win32/list_view_selection.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace vantrel::win32 {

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
    const std::uint8_t* last = std::find(first, end, std::uint8_t{0});
    runs.push_back({static_cast<int>(first - begin), static_cast<int>(last - begin) - 1});
    at = last;
  }
  return runs;
}

RowRuns Union(const RowRuns& runs, RowRun extra) {
  RowRuns joined;
  joined.reserve(runs.size() + 1);
  bool placed = false;
  const auto add = [&joined](RowRun run) {
    if (!joined.empty() && run.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, run.last);
    } else {
      joined.push_back(run);
    }
  };
  for (const RowRun& run : runs) {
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
  for (const RowRun& run : runs) rows += static_cast<std::size_t>(run.last - run.first) + 1;
  return rows;
}

bool SelectionIs(HWND list, std::size_t selectedCount, const RowRuns& runs) {
  const std::size_t rows = RowsIn(runs);
  if (selectedCount != rows) return false;
  if (rows <= kRowsAskedOneByOne) {
    for (const RowRun& run : runs)
      for (int row = run.first; row <= run.last; ++row)
        if ((ListView_GetItemState(list, row, LVIS_SELECTED) & LVIS_SELECTED) == 0) return false;
    return true;
  }
  int after = -1;
  for (const RowRun& run : runs) {
    if (ListView_GetNextItem(list, after, LVNI_SELECTED) != run.first) return false;
    after = run.last;
  }
  return runs.empty() || ListView_GetNextItem(list, after, LVNI_SELECTED) == -1;
}

RowRuns ReadSelection(HWND list) {
  RowRuns runs;
  for (int row = -1; (row = ListView_GetNextItem(list, row, LVNI_SELECTED)) != -1;) {
    if (!runs.empty() && runs.back().last + 1 == row) {
      runs.back().last = row;
    } else {
      runs.push_back({row, row});
    }
  }
  return runs;
}

RowRuns AnchorRun(HWND list) {
  const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
  if (focused < 0) return {};
  const int mark = ListView_GetSelectionMark(list);
  if (mark < 0 || mark >= ListView_GetItemCount(list)) return {{focused, focused}};
  return {{std::min(mark, focused), std::max(mark, focused)}};
}

}  // namespace vantrel::win32
