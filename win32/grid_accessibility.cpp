#include "win32/grid_accessibility.h"

#include <utility>

namespace vantrel::win32 {

GridAccessibility::GridAccessibility(const GridCells& cells, std::function<GridState()> state)
    : tree_(cells, std::move(state)), server_(tree_, {}) {}  // cells have no default action

bool GridAccessibility::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) {
  return message == WM_GETOBJECT && server_.Answer(hwnd, wParam, lParam, result);
}

void GridAccessibility::CurrentCellMoved(HWND hwnd, std::size_t row, std::size_t column) {
  // Only the cell the keyboard is in is focused; a move while the focus is
  // elsewhere (the dialog filling the grid) is no focus event.
  if (tree_.Focus() == AccessiblePath{2, row, column})
    NotifyAccessibleEvent(EVENT_OBJECT_FOCUS, hwnd, AccessiblePath{2, row, column});
}

void GridAccessibility::CellTextChanged(HWND hwnd, std::size_t row, std::size_t column) {
  NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, hwnd, AccessiblePath{2, row, column});
}

}  // namespace vantrel::win32
