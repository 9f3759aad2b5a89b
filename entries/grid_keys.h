#pragma once
// What the keys do in the entry grid dialog's grid: which of them move the
// current cell, and where to; the others edit the cell's text.
#include <cstddef>

namespace vantrel {

enum class GridKey {
  Tab, Up, Down, PageUp, PageDown, Home, End, Left, Right, Enter, Escape, Other
};

struct GridCellPosition {
  std::size_t row;  // entry rows count from 1
  std::size_t column;
  bool operator==(const GridCellPosition&) const = default;
};

struct GridKeyPress {
  GridKey key = GridKey::Other;
  bool shift = false;
  bool control = false;
  // The cell editor's selection (caret where start == end) and text length.
  std::size_t selectionStart = 0;
  std::size_t selectionEnd = 0;
  std::size_t textLength = 0;
};

enum class GridKeyEffect {
  EditText,  // the key is the cell editor's
  Nothing,   // the grid takes the key and does nothing with it
  MoveTo,    // the grid makes `cell` current (again, at an edge) with its text selected
};

struct GridKeyResult {
  GridKeyEffect effect;
  GridCellPosition cell;
};

// The grid has entry rows 1 to lastRow and shows pageRows of them at once.
// Tab and Shift+Tab go row by row and wrap between the last cell and the
// first; the arrows stop at the edges; Enter and Escape do nothing.
GridKeyResult ApplyGridKey(GridCellPosition current, const GridKeyPress& press,
                           std::size_t lastRow, std::size_t pageRows);

}  // namespace vantrel
