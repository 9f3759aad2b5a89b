#pragma once
// The entry grid's answer to screen readers: its accessible tree, a focus
// event as the current cell moves and a name change as a cell is typed in.
#include <windows.h>

#include "app/grid_accessible_tree.h"
#include "platform/grid_cells.h"
#include "win32/accessible_object.h"

namespace vantrel::win32 {

class StringGrid;

class GridAccessibility {
 public:
  // Reads the grid window's rows, scrolling and editor as they are at each call.
  GridAccessibility(const GridCells& cells, const StringGrid& grid);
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
