#pragma once
// The entry grid dialog's grid: a fixed header row over rows of two cells,
// drawn from the dialog's GridCells. Only the rows in view are drawn, so a million rows
// cost no more than a hundred. The cell editor is always shown in the current
// cell, and what is typed there is written to the cell at once.
#include <windows.h>

#include <cstddef>

#include "app/grid_geometry.h"
#include "platform/grid_cells.h"
#include "win32/grid_accessibility.h"
#include "win32/owned_window.h"

namespace vantrel::win32 {

class StringGrid : public OwnedWindow {
 public:
  static constexpr int kWheelRows = 3;

  StringGrid(HWND parent, const RECT& bounds, int id, GridCells& cells, HFONT font);
  ~StringGrid() override;
  StringGrid(const StringGrid&) = delete;
  StringGrid& operator=(const StringGrid&) = delete;

  HWND Editor() const { return editor_; }

  // The current cell (row from 1) and the first entry row in view.
  std::size_t Row() const { return row_; }
  std::size_t Column() const { return column_; }
  std::size_t TopRow() const { return topRow_; }
  // Entry rows that fit wholly below the header.
  std::size_t VisibleRows() const { return Geometry().VisibleRows(); }
  // Rows drawn by the last paint, the header included.
  std::size_t LastPaintedRows() const { return lastPaintedRows_; }

  // Makes a cell current, scrolls it into view and puts the editor on it.
  void MoveTo(std::size_t row, std::size_t column);
  void ScrollTo(std::size_t topRow);

 private:
  void CreateEditor();
  void WindowGone() override { editor_ = nullptr; }
  static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
  LRESULT OnEditorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // True when the editor's key is the grid's to handle.
  bool OnEditorKey(WPARAM key);

  void Paint();
  void OnVScroll(int request);
  void OnWheel(int delta);
  void OnClick(int x, int y);
  void UpdateScrollBar();
  void PlaceEditor();
  void LoadEditor();
  void TakeEditorText();
  void ScrollIntoView();

  std::size_t LastRow() const { return cells_.RowCount() - 1; }
  // The window as it is now, for its geometry and for screen readers.
  GridState State() const;
  // Where the rows and cells are, scrolled as now.
  GridGeometry Geometry() const { return GridGeometry(cells_.RowCount(), State()); }

  HWND editor_ = nullptr;
  GridCells& cells_;
  HFONT font_;
  std::size_t row_ = 1;
  std::size_t column_ = 0;
  std::size_t topRow_ = 1;
  std::size_t lastPaintedRows_ = 0;
  int wheelRest_ = 0;        // part of a notch not yet scrolled
  bool loadingEditor_ = false;  // the editor's text is being set from the cell
  // Screen readers: last, so it is cut off first when the grid goes.
  GridAccessibility accessibility_{cells_, [this] { return State(); }};
};

}  // namespace vantrel::win32
