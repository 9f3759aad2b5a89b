#pragma once
// The entry grid's answer to screen readers: its accessible tree, a focus
// event as the current cell moves and a name change as a cell is typed in.
#include <windows.h>

#include <functional>

#include "app/grid_accessible_tree.h"
#include "platform/grid_cells.h"
#include "win32/accessible_object.h"

namespace vantrel::win32 {

class GridAccessibility {
 public:
  // Asks `state` for the grid window's scrolling, size and editor at each
  // call, and reads the rows from `cells`.
  GridAccessibility(const GridCells& cells, std::function<GridState()> state);
  GridAccessibility(const GridAccessibility&) = delete;
  GridAccessibility& operator=(const GridAccessibility&) = delete;

  // WM_GETOBJECT; true when handled.
  bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The editor moved to another cell, or took the focus.
  void CurrentCellMoved(HWND hwnd, std::size_t row, std::size_t column);
  void CellTextChanged(HWND hwnd, std::size_t row, std::size_t column);

 private:
  GridAccessibleTree tree_;
  AccessibleServer server_;  // last: cut before the tree goes
};

}  // namespace vantrel::win32
