/*
 * Turns the scroll position and client size into pixel positions and back. RowTop and ColumnLeft
 * map rows and columns to pixels, and At maps a point to a row and column, both using the same row
 * pitch and line width.
 */
#include "app/grid_geometry.h"

#include "entries/entry_columns.h"

namespace vantrel {

int GridGeometry::ColumnLeft(std::size_t column) {
  int left = 0;
  for (std::size_t before = 0; before < column; ++before) left += ColumnWidth(before) + kLineWidth;
  return left;
}

int GridGeometry::ColumnWidth(std::size_t column) { return kEntryColumns[column].width; }

int GridGeometry::CellsRight() {
  constexpr std::size_t last = kEntryColumns.size() - 1;
  return ColumnLeft(last) + ColumnWidth(last);
}

long long GridGeometry::RowTop(std::size_t row) const {
  if (row == 0) return 0;
  // With topRow 5, row 7 starts at (7 - 5 + 1) * 19 = 57. Row 3 gives -19, above the header.
  return (static_cast<long long>(row) - static_cast<long long>(topRow_) + 1) * kRowPitch;
}

bool GridGeometry::InView(std::size_t row) const {
  return row == 0 || (row >= topRow_ && RowTop(row) < clientHeight_);
}

std::size_t GridGeometry::VisibleRows() const {
  const int below = clientHeight_ - kRowPitch;
  // The header takes the first pitch. A 100-pixel client leaves 81 pixels, room for 4 whole rows.
  return below > kRowPitch ? static_cast<std::size_t>(below / kRowPitch) : 1;
}

std::size_t GridGeometry::MaxTopRow() const {
  const std::size_t lastRow = rowCount_ - 1;
  const std::size_t visible = VisibleRows();
  // With 20 rows (the last one is row 19) and 4 visible, the top row is 16, which shows rows 16 to
  // 19.
  return lastRow > visible ? lastRow - visible + 1 : 1;
}

std::optional<GridHit> GridGeometry::At(int x, int y) const {
  if (!Contains(x, y)) return std::nullopt;
  // With topRow 5, y = 40 lies in the second pitch below the header, so the row is 5 + 2 - 1 = 6.
  const std::size_t row = y < kRowPitch ? 0 : topRow_ + static_cast<std::size_t>(y / kRowPitch) - 1;
  if (row >= rowCount_) return std::nullopt;
  // Right of the last cell, its line included, is no column's; so the walk
  // below ends at the last column at the latest.
  if (x >= CellsRight()) return GridHit{row, std::nullopt};
  int right = 0;
  for (std::size_t column = 0;; ++column) {
    right += ColumnWidth(column);
    if (x < right) return GridHit{row, column};
    // The line right of a cell reports that cell's column with onLine set.
    if (x < right + kLineWidth) return GridHit{row, column, true};
    right += kLineWidth;
  }
}

}  // namespace vantrel
