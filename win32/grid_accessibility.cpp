#include "win32/grid_accessibility.h"

#include "win32/string_grid.h"

namespace vantrel::win32 {
namespace {

GridState StateOf(const StringGrid& grid) {
  GridState state;
  state.topRow = grid.TopRow();
  state.currentRow = grid.Row();
  state.currentColumn = grid.Column();
  state.editorFocused = grid.Editor() != nullptr && GetFocus() == grid.Editor();
  RECT client{};
  GetClientRect(grid.Handle(), &client);
  state.clientWidth = client.right;
  state.clientHeight = client.bottom;
  return state;
}

}  // namespace

GridAccessibility::GridAccessibility(const GridCells& cells, const StringGrid& grid)
    : tree_(cells, [&grid] { return StateOf(grid); }), server_(tree_, {}) {}  // cells have no default action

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
