#pragma once
// Where the entry grid dialog's grid puts its header, rows and cells, in the
// grid window's client pixels: the fixed header row at the top, the entry
// rows from the top row on below it, each cell as wide as its list column,
// one-pixel lines between rows and between cells. Painting, clicks, the cell
// editor, scrolling and the screen reader's tree all read this one account.
// Nothing here is per row: every answer is arithmetic on the scroll position.
#include <cstddef>
#include <optional>

namespace vantrel {

// The grid window as it is now: how far it is scrolled, which cell its
// editor is on and how big it is. The grid reports it through one accessor;
// its geometry and the screen reader's tree are worked out from it.
struct GridState {
  std::size_t topRow = 1;  // the first entry row in view, below the header
  std::size_t currentRow = 1;
  std::size_t currentColumn = 0;
  bool editorFocused = false;
  int clientWidth = 0;
  int clientHeight = 0;
};

// What lies under a point of the grid: a row (0 is the header) and the
// column whose cell, or the line right of that cell, holds the point. The
// line right of the last cell, and what lies further right, is in no column.
struct GridHit {
  std::size_t row;
  std::optional<std::size_t> column;
  bool onLine = false;  // on the line right of the column's cell, not in the cell
  bool operator==(const GridHit&) const = default;
};

class GridGeometry {
 public:
  static constexpr int kRowHeight = 18;
  static constexpr int kLineWidth = 1;
  static constexpr int kRowPitch = kRowHeight + kLineWidth;

  // `rowCount` counts the header row.
  GridGeometry(std::size_t rowCount, const GridState& state)
      : rowCount_(rowCount), topRow_(state.topRow), clientWidth_(state.clientWidth),
        clientHeight_(state.clientHeight) {}

  // Each column starts right of the cells and lines before it.
  static int ColumnLeft(std::size_t column);
  static int ColumnWidth(std::size_t column);
  // The right edge of the last column's cells.
  static int CellsRight();

  // Top of a row: the header at 0, entry rows from the top row on below it;
  // rows scrolled above the header come out at or above it.
  long long RowTop(std::size_t row) const;
  // The header always; an entry row from the top row on that starts above
  // the bottom of the client area, even when only its top part shows.
  bool InView(std::size_t row) const;

  // Entry rows that fit wholly below the header; at least one.
  std::size_t VisibleRows() const;
  // The top row that shows the last row at the bottom of the view.
  std::size_t MaxTopRow() const;

  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < clientWidth_ && y < clientHeight_;
  }
  // Nothing outside the client area or below the last row. The line under a
  // row belongs to that row.
  std::optional<GridHit> At(int x, int y) const;

 private:
  std::size_t rowCount_;
  std::size_t topRow_;
  int clientWidth_;
  int clientHeight_;
};

}  // namespace vantrel
