/*
 * Answers a screen reader's questions about the grid by asking the grid for its state and building
 * a GridGeometry on each call, so nothing goes stale between calls. Rows include the header at
 * index 0, and every row has one cell per list column.
 */
#include "app/grid_accessible_tree.h"

#include <algorithm>
#include <climits>
#include <string>

#include "entries/entry_columns.h"

namespace vantrel {
namespace {

// Rows scrolled far away can have tops beyond int, so pixel rectangles take the nearest int
// instead of wrapping.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

std::size_t GridAccessibleTree::ChildCount(const AccessiblePath& path) const {
  if (path.depth == 0) return cells_.RowCount();
  if (path.depth == 1 && path.index < cells_.RowCount()) return kEntryColumns.size();
  return 0;
}

AccessibleNode GridAccessibleTree::Describe(const AccessiblePath& path) const {
  // The state is read once, so all parts of one answer agree.
  const GridState state = state_();
  AccessibleNode node;
  if (path.depth == 0) {
    node.role = AccessibleRole::Table;
    node.location = {0, 0, state.clientWidth, state.clientHeight};
    return node;
  }
  const GridGeometry geometry(cells_.RowCount(), state);
  const std::size_t row = path.index;
  const long long top = geometry.RowTop(row);
  const int bottom = ClampToInt(top + GridGeometry::kRowHeight);
  if (path.depth == 1) {
    node.role = AccessibleRole::Row;
    node.location = {0, ClampToInt(top), GridGeometry::CellsRight(), bottom};
  } else {
    const std::size_t column = path.sub;
    const int left = GridGeometry::ColumnLeft(column);
    // Row 0 is the header: it is read-only, not focusable and has no description.
    node.role = row == 0 ? AccessibleRole::ColumnHeader : AccessibleRole::Cell;
    node.name = std::string(cells_.Cell(row, column));
    if (row == 0) {
      node.states |= kAccessibleReadOnly;
    } else {
      node.description = std::string(cells_.Cell(0, column));
      node.states |= kAccessibleFocusable;
      // A cell is focused only while the cell editor has focus and sits on this very cell.
      if (state.editorFocused && row == state.currentRow && column == state.currentColumn)
        node.states |= kAccessibleFocused;
    }
    node.location = {left, ClampToInt(top), left + GridGeometry::ColumnWidth(column), bottom};
  }
  // The header is always in view. Other rows and their cells are marked offscreen when scrolled
  // out.
  if (!geometry.InView(row)) node.states |= kAccessibleOffscreen;
  return node;
}

std::optional<AccessiblePath> GridAccessibleTree::HitTest(int x, int y) const {
  const GridGeometry geometry(cells_.RowCount(), state_());
  if (!geometry.Contains(x, y)) return std::nullopt;
  const std::optional<GridHit> hit = geometry.At(x, y);
  if (!hit) return AccessiblePath{};  // below the last row
  if (!hit->column || hit->onLine) return AccessiblePath{1, hit->row, 0};  // on a line, or right of the cells
  return AccessiblePath{2, hit->row, *hit->column};
}

std::optional<AccessiblePath> GridAccessibleTree::Focus() const {
  const GridState state = state_();
  // A current row past the last row gives no focus, rather than a path that does not exist.
  if (!state.editorFocused || state.currentRow >= cells_.RowCount()) return std::nullopt;
  return AccessiblePath{2, state.currentRow, state.currentColumn};
}

}  // namespace vantrel
