#include "app/grid_accessible_tree.h"

#include <algorithm>
#include <climits>
#include <string>

namespace vantrel {
namespace {

int ColumnLeft(std::size_t column, const GridView& view) {
  return column == 0 ? 0 : view.columnWidths[0] + view.lineWidth;
}

// Top of a row in client coordinates: the header at 0, entry rows from the
// top row on below it; rows scrolled above come out negative.
long long RowTop(std::size_t row, const GridView& view) {
  if (row == 0) return 0;
  const long long pitch = view.rowHeight + view.lineWidth;
  return (static_cast<long long>(row) - static_cast<long long>(view.topRow) + 1) * pitch;
}

int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

std::size_t GridAccessibleTree::ChildCount(const AccessiblePath& path) const {
  if (path.depth == 0) return cells_.RowCount();
  if (path.depth == 1 && path.index < cells_.RowCount()) return kEntryColumns.size();
  return 0;
}

AccessibleNode GridAccessibleTree::Describe(const AccessiblePath& path) const {
  const GridView view = view_();
  AccessibleNode node;
  if (path.depth == 0) {
    node.role = AccessibleRole::Table;
    node.location = {0, 0, view.clientWidth, view.clientHeight};
    return node;
  }
  const std::size_t row = path.index;
  const long long top = RowTop(row, view);
  const bool offscreen = row != 0 && (row < view.topRow || top >= view.clientHeight);
  const int right = ColumnLeft(1, view) + view.columnWidths[1];
  if (path.depth == 1) {
    node.role = AccessibleRole::Row;
    node.location = {0, ClampToInt(top), right, ClampToInt(top + view.rowHeight)};
  } else {
    const std::size_t column = path.sub;
    const int left = ColumnLeft(column, view);
    node.role = row == 0 ? AccessibleRole::ColumnHeader : AccessibleRole::Cell;
    node.name = std::string(cells_.Cell(row, column));
    if (row == 0) {
      node.states |= kAccessibleReadOnly;
    } else {
      node.description = std::string(cells_.Cell(0, column));
      node.states |= kAccessibleFocusable;
      if (view.editorFocused && row == view.currentRow && column == view.currentColumn)
        node.states |= kAccessibleFocused;
    }
    node.location = {left, ClampToInt(top), left + view.columnWidths[column],
                     ClampToInt(top + view.rowHeight)};
  }
  if (offscreen) node.states |= kAccessibleOffscreen;
  return node;
}

std::optional<AccessiblePath> GridAccessibleTree::HitTest(int x, int y) const {
  const GridView view = view_();
  if (x < 0 || y < 0 || x >= view.clientWidth || y >= view.clientHeight) return std::nullopt;
  const int pitch = view.rowHeight + view.lineWidth;
  const std::size_t row = y < pitch ? 0 : view.topRow + static_cast<std::size_t>(y / pitch) - 1;
  if (row >= cells_.RowCount()) return AccessiblePath{};
  for (std::size_t column = 0; column < kEntryColumns.size(); ++column) {
    const int left = ColumnLeft(column, view);
    if (x >= left && x < left + view.columnWidths[column]) return AccessiblePath{2, row, column};
  }
  return AccessiblePath{1, row, 0};  // on a line between cells or right of them
}

std::optional<AccessiblePath> GridAccessibleTree::Focus() const {
  const GridView view = view_();
  if (!view.editorFocused || view.currentRow >= cells_.RowCount()) return std::nullopt;
  return AccessiblePath{2, view.currentRow, view.currentColumn};
}

}  // namespace vantrel
